// Why a search found nothing, on the window's hint line: run in a lab whose
// simulator serves no device (window_lab_hints).
#include <winsock2.h>
// After winsock2.h, which it needs.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "lab_window.h"
#include "shell/resources/control_ids.h"

namespace netlaro::testing {
namespace {

class LabHintTest : public LabSearchTest {
 protected:
  // Searches once in a new window and answers the hint line's text.
  std::string HintAfterSearch() {
    UseSettings(1, 1000);
    MainWindowRun run(real.services);
    HWND hint = run.Item(IDC_HINT_LINE);
    EXPECT_FALSE(IsWindowVisible(hint));
    run.Click(IDC_SEARCH);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(run.Item(IDC_SEARCH)); }));
    EXPECT_TRUE(WaitUntil([&] { return Idle(run); }));
    EXPECT_EQ(0, RowCount(run));
    EXPECT_TRUE(IsWindowVisible(hint));
    return WindowTextUtf8(hint);
  }
};

TEST_F(LabHintTest, NoDeviceSaysSoOnTheHintLine) {
  EXPECT_EQ(ExpectedLanguage() == text::kJapanese
                ? "応答した機器がありません。ケーブルと機器の電源を確認してください。"
                : "No device answered; check the cables and that the devices are on.",
            HintAfterSearch());
}

TEST_F(LabHintTest, Port80TakenByAnotherProgramSaysSo) {
  // A socket on port 80 of every address, as another program would hold it.
  WSADATA data{};
  ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
  SOCKET holder = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  ASSERT_NE(INVALID_SOCKET, holder);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_port = htons(80);
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(0, bind(holder, reinterpret_cast<const sockaddr*>(&any), sizeof any))
      << WSAGetLastError();
  const std::string hint = HintAfterSearch();
  closesocket(holder);
  WSACleanup();
  // The program's name where the system gives it, else "another program".
  EXPECT_THAT(hint, ::testing::StartsWith("Port 80 is in use by "));
  EXPECT_THAT(hint, ::testing::EndsWith("; close it and search again."));
  std::printf("hint: %s\n", hint.c_str());
}

}  // namespace
}  // namespace netlaro::testing
