// The Setting command's safeguards in the window, against simulated devices in
// a lab: a clash asked about first, a device changed since the search left
// alone, a Success the device does not keep reported as such, and the link
// the device answered on tried first. Run by scripts/wine-in-lab with devsim_peer.sh.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "devicelist/editor_fields.h"
#include "discovery/interface_table.h"
#include "lab_window.h"
#include "protocol/requests.h"
#include "settings/set_network_info_exchange.h"
#include "shell/resources/control_ids.h"
#include "text/messages.h"

namespace netlaro::testing {
namespace {

using ::testing::HasSubstr;

// The link names of the SetNetworkInfo requests logged for this MAC, in order.
std::vector<std::string> SetRequestLinksFor(const std::string& shownMac) {
  std::string deviceMac = shownMac;
  for (char& c : deviceMac) {
    c = c == ':' ? '-' : c;
  }
  std::vector<std::string> links;
  for (const std::string& line : SetRequestsLogged()) {
    if (line.find(R"("MAC":")" + deviceMac + '"') == std::string::npos) {
      continue;
    }
    // "<ms> <link> <sender> <length> <bytes>"
    const std::size_t first = line.find(' ');
    const std::size_t second = line.find(' ', first + 1);
    links.push_back(line.substr(first + 1, second - first - 1));
  }
  return links;
}

std::string Text(text::MessageId id) {
  return text::GetMessageText(id, ExpectedLanguage());
}

class LabSettingTest : public LabListTest {
 protected:
  // The row of the first device whose name may change, from `from` on.
  int RenamableRow(int from = 0) const {
    int row = from;
    while (row < RowCount(*run) && devicelist::IsNameLockedModel(Cell(*run, row, 1))) {
      ++row;
    }
    return row;
  }

  void SetIp(const std::string& ip) const {
    SendMessageW(run->Item(IDC_IP_ADDRESS), IPM_SETADDRESS, 0, static_cast<LPARAM>(Ipv4Key(ip)));
  }

  // Presses Setting and answers the first box with `button`: its text.
  std::string AnswerFirstBox(int button) const {
    ClickButton(IDC_SETTING);
    HWND box = run->WaitForBox();
    if (box == nullptr) {
      ADD_FAILURE() << "no box";
      return "";
    }
    const std::string shown = ItemTextUtf8(box, 0xFFFF);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([&] { return IsWindow(box) == FALSE; }));
    return shown;
  }

  void WaitForTheCommandsEnd() const {
    ASSERT_TRUE(WaitUntil([&] {
      return IsWindowEnabled(run->Item(IDC_SETTING)) && IsWindowEnabled(run->Item(IDC_DEVICE_LIST));
    }));
  }
};

TEST_F(LabSettingTest, AnotherDevicesAddressIsAskedAboutAndNoSendsNothing) {
  const int row = RenamableRow();
  ASSERT_LT(row, RowCount(*run));
  // Another device on the same network, so that the gateway stays valid.
  const std::string network = Cell(*run, row, 5).substr(0, 6);
  int other = 0;
  while (other < RowCount(*run) && (other == row || Cell(*run, other, 5).substr(0, 6) != network)) {
    ++other;
  }
  ASSERT_LT(other, RowCount(*run));
  SelectRow(row);
  const std::string mac = Cell(*run, row, 3);
  const std::string taken = Cell(*run, other, 5);
  SetIp(taken);
  // The simulator's log holds the earlier tests' requests too.
  const std::size_t sentBefore = SetRequestLinksFor(mac).size();

  const std::string question = AnswerFirstBox(IDNO);
  EXPECT_THAT(question, HasSubstr(Text(text::kMsgClashWithDevice)));
  EXPECT_THAT(question, HasSubstr(Cell(*run, other, 3)));  // names the other device
  EXPECT_THAT(question, HasSubstr(Text(text::kMsgSendAnyway)));
  WaitForTheCommandsEnd();
  EXPECT_EQ(nullptr, run->WaitForBox(std::chrono::milliseconds(500)));
  EXPECT_EQ(sentBefore, SetRequestLinksFor(mac).size());

  // Yes goes on to the confirmation, which names the device, and sends.
  const std::string again = AnswerFirstBox(IDYES);
  EXPECT_THAT(again, HasSubstr(Text(text::kMsgClashWithDevice)));
  HWND confirmation = run->WaitForBox();
  ASSERT_NE(nullptr, confirmation);
  EXPECT_THAT(ItemTextUtf8(confirmation, 0xFFFF),
              HasSubstr(Text(text::kMsgColumnMac) + ": " + mac + " ("));
  PostMessageW(confirmation, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil([&] {
    return WindowTextUtf8(run->Item(IDC_STATUS_LINE)) == Text(text::kMsgSuccessfullyCompleted);
  }));
  EXPECT_LT(sentBefore, SetRequestLinksFor(mac).size());
  WaitForTheCommandsEnd();
}

TEST_F(LabSettingTest, ThisPcsAddressIsAskedAbout) {
  const int row = RenamableRow();
  ASSERT_LT(row, RowCount(*run));
  SelectRow(row);
  const std::string mac = Cell(*run, row, 3);
  const std::string ip = Cell(*run, row, 5);
  // The PC's address on the link of the device's network: 10.77.0.1 or 10.78.0.1.
  SetIp(ip.substr(0, ip.find('.', 3) + 1) + "0.1");
  SendMessageW(run->Item(IDC_SUBNET_MASK), IPM_SETADDRESS, 0,
               static_cast<LPARAM>(Ipv4Key("255.255.0.0")));
  SendMessageW(run->Item(IDC_GATEWAY), IPM_CLEARADDRESS, 0, 0);
  const std::size_t sentBefore = SetRequestLinksFor(mac).size();
  EXPECT_THAT(AnswerFirstBox(IDNO), HasSubstr(Text(text::kMsgClashWithThisPc)));
  WaitForTheCommandsEnd();
  EXPECT_EQ(sentBefore, SetRequestLinksFor(mac).size());
}

// A device on the second link is sent its settings there first: no wait on the first.
// (The name is not changed, so the locked model serves too.)
TEST_F(LabSettingTest, ADeviceOnTheSecondLinkIsAskedThereFirst) {
  int row = -1;
  for (int candidate = 0; candidate < RowCount(*run); ++candidate) {
    if (Cell(*run, candidate, 5).rfind("10.78.", 0) == 0) {
      row = candidate;
    }
  }
  if (row < 0) {
    GTEST_SKIP() << "no device on the second link's network";
  }
  SelectRow(row);
  const std::string mac = Cell(*run, row, 3);
  const std::string ip = Cell(*run, row, 5);
  SetIp(ip.substr(0, ip.rfind('.') + 1) + "201");
  const std::size_t sentBefore = SetRequestLinksFor(mac).size();
  ClickButton(IDC_SETTING);
  HWND confirmation = run->WaitForBox();
  ASSERT_NE(nullptr, confirmation);
  const auto pressed = std::chrono::steady_clock::now();
  PostMessageW(confirmation, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil([&] {
    return WindowTextUtf8(run->Item(IDC_STATUS_LINE)) == Text(text::kMsgSuccessfullyCompleted);
  }));
  // For the record only: the machines are shared, so no limit is asserted.
  std::printf("OK to \"Successfully Completed.\": %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - pressed)
                                         .count()));
  const std::string lab = std::getenv("NETLARO_LAB") != nullptr ? std::getenv("NETLARO_LAB") : "";
  const std::vector<std::string> links = SetRequestLinksFor(mac);
  EXPECT_EQ(std::vector<std::string>(links.begin() + static_cast<std::ptrdiff_t>(sentBefore),
                                     links.end()),
            std::vector<std::string>{lab + "-l1"});
  WaitForTheCommandsEnd();
}

// A device given another address behind the window's back (here by a request
// of the test's own) is sent nothing; its row shows what it now holds.
TEST_F(LabSettingTest, ADeviceChangedSinceTheSearchIsSentNothing) {
  const int row = RenamableRow();
  ASSERT_LT(row, RowCount(*run));
  SelectRow(row);
  const std::string mac = Cell(*run, row, 3);
  const std::string ip = Cell(*run, row, 5);
  const std::string moved = ip.substr(0, ip.rfind('.') + 1) + "202";
  std::string deviceMac = mac;
  for (char& c : deviceMac) {
    c = c == ':' ? '-' : c;
  }
  const std::string gateway = Cell(*run, row, 7);
  const std::optional<std::string> request = protocol::ComposeSetNetworkInfoRequest(
      {Cell(*run, row, 2), "Off", moved, Cell(*run, row, 6),
       gateway.empty() ? "255.255.255.255" : gateway, deviceMac});
  ASSERT_TRUE(request.has_value());
  discovery::InterfaceTable interfaces;
  discovery::BuildInterfaceTable(interfaces, real.addresses);
  ASSERT_TRUE(settings::ExchangeSetNetworkInfo(*request, interfaces, real.sockets, real.clock,
                                               real.diagnostics));
  const std::size_t sentBefore = SetRequestLinksFor(mac).size();

  // The window's editor still holds the row's values; only the name changes.
  SetWindowTextA(run->Item(IDC_NAME_EDIT), "STALE");
  EXPECT_EQ(Text(text::kMsgChangedSinceSearch), AnswerFirstBox(IDOK));
  WaitForTheCommandsEnd();
  EXPECT_EQ(sentBefore, SetRequestLinksFor(mac).size());
  EXPECT_EQ(moved, Cell(*run, row, 5));
  EXPECT_EQ(mac, Cell(*run, row, 3));
}

// Run against devices that answer Success and keep their settings (window_lab_forgetful).
TEST_F(LabSettingTest, ForgetfulDeviceIsNotReportedAsChanged) {
  const int row = RenamableRow();
  ASSERT_LT(row, RowCount(*run));
  SelectRow(row);
  const std::string ip = Cell(*run, row, 5);
  SetIp(ip.substr(0, ip.rfind('.') + 1) + "203");
  ClickButton(IDC_SETTING);
  HWND confirmation = run->WaitForBox();
  ASSERT_NE(nullptr, confirmation);
  PostMessageW(confirmation, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil([&] { return IsWindow(confirmation) == FALSE; }));
  // While the device is asked again (some 3 s here) the status line says so,
  // and the window answers.
  EXPECT_TRUE(WaitUntil([&] {
    return WindowTextUtf8(run->Item(IDC_STATUS_LINE)) == Text(text::kMsgSendingSettings);
  }));
  DWORD_PTR answer = 0;
  EXPECT_NE(0, SendMessageTimeoutW(run->Window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &answer));
  HWND warning = run->WaitForBox(std::chrono::seconds(20));
  ASSERT_NE(nullptr, warning);
  const std::string shown = ItemTextUtf8(warning, 0xFFFF);
  EXPECT_THAT(shown, HasSubstr(Text(text::kMsgNotVerifiedValues)));
  EXPECT_THAT(shown, HasSubstr(Text(text::kMsgColumnIp) + ": " + ip));  // which, and its value
  PostMessageW(warning, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  WaitForTheCommandsEnd();
  EXPECT_NE(Text(text::kMsgSuccessfullyCompleted), WindowTextUtf8(run->Item(IDC_STATUS_LINE)));
  EXPECT_EQ(ip, Cell(*run, row, 5));  // the row shows the address the device kept
}

}  // namespace
}  // namespace netlaro::testing
