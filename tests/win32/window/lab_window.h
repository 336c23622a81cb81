// The lab side of the window's tests: a fixture that runs the real window in
// a lab of simulated devices (scripts/wine-in-lab with devsim_peer.sh), and
// what its tests read from the window and from the simulator's log.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shell/resources/control_ids.h"
#include "window_driver.h"

namespace netlaro::testing {

inline text::UiLanguage ExpectedLanguage() {
  const char* expected = std::getenv("NETLARO_EXPECTED_LANGUAGE");
  return expected != nullptr && std::string(expected) == "Japanese" ? text::kJapanese
                                                                    : text::kEnglish;
}

inline int ExpectedDevices() {
  const char* count = std::getenv("NETLARO_DEVSIM_COUNT");
  return count != nullptr ? std::atoi(count) : 6;
}

class LabSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("NETLARO_LAB") == nullptr) {
      GTEST_SKIP() << "needs a lab: run through scripts/wine-in-lab";
    }
  }
  void TearDown() override { std::remove(SettingsPath().c_str()); }

  // tool.ini beside the test program, which the Search command reads.
  std::string SettingsPath() {
    const std::string program = real.programFile.Path();
    return program.substr(0, program.find_last_of('\\') + 1) + "tool.ini";
  }
  void UseSettings(int times, int interval) {
    std::ofstream file(SettingsPath(), std::ios::trunc);
    file << "[CONFIG]\r\nSEARCH_TIMES=" << times << "\r\nSEARCH_INTERVAL=" << interval << "\r\n";
  }

  RealServices real;
};

inline bool Idle(const MainWindowRun& run) {
  return IsWindowEnabled(run.Item(IDC_SEARCH)) && !IsWindowEnabled(run.Item(IDC_CANCEL_SEARCH)) &&
         IsWindowEnabled(run.Item(IDC_DEVICE_LIST));
}

inline bool Searching(const MainWindowRun& run) {
  return !IsWindowEnabled(run.Item(IDC_SEARCH)) && IsWindowEnabled(run.Item(IDC_CANCEL_SEARCH)) &&
         !IsWindowEnabled(run.Item(IDC_DEVICE_LIST));
}

inline int RowCount(const MainWindowRun& run) {
  return static_cast<int>(SendMessageW(run.Item(IDC_DEVICE_LIST), LVM_GETITEMCOUNT, 0, 0));
}

inline std::string Cell(const MainWindowRun& run, int row, int column) {
  std::array<char, 128> buffer{};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  SendMessageA(run.Item(IDC_DEVICE_LIST), LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&item));
  return buffer.data();
}

// The simulator's log lines that carry a request of this function.
inline std::vector<std::string> RequestsLogged(const std::string& function) {
  std::vector<std::string> lines;
  const char* log = std::getenv("NETLARO_DEVSIM_LOG");
  if (log == nullptr) {
    ADD_FAILURE() << "NETLARO_DEVSIM_LOG is not set";
    return lines;
  }
  std::ifstream file(std::string("Z:") + log);
  for (std::string line; std::getline(file, line);) {
    if (line.find(function) != std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

inline std::vector<std::string> SetRequestsLogged() {
  return RequestsLogged("SetNetworkInfo");
}

inline std::uint32_t Ipv4Key(const std::string& text) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  std::sscanf(text.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d);
  return (a << 24) | (b << 16) | (c << 8) | d;
}

class LabListTest : public LabSearchTest {
 protected:
  void SetUp() override {
    LabSearchTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    // A lab's log holds the requests of every test of its run, in whatever order
    // they come.
    if (std::getenv("NETLARO_DEVSIM_LOG") != nullptr) {
      setRequestsBefore = SetRequestsLogged().size();
    }
    UseSettings(1, 1000);
    OpenAndSearch(real.services);
  }

  // The SetNetworkInfo requests logged since this test began.
  std::vector<std::string> SetRequestsOfThisTest() const {
    std::vector<std::string> lines = SetRequestsLogged();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(
                                                   std::min(setRequestsBefore, lines.size())));
    return lines;
  }

  // A new window (the last one closed first) that has listed every device.
  void OpenAndSearch(shell::windows::MainWindowServices& services) {
    run.reset();
    run = std::make_unique<MainWindowRun>(services);
    run->Click(IDC_SEARCH);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(run->Item(IDC_SEARCH)); }));
    ASSERT_TRUE(WaitUntil([&] { return Idle(*run); }))
        << "search " << IsWindowEnabled(run->Item(IDC_SEARCH)) << " cancel "
        << IsWindowEnabled(run->Item(IDC_CANCEL_SEARCH)) << " list "
        << IsWindowEnabled(run->Item(IDC_DEVICE_LIST)) << " rows " << RowCount(*run) << " box "
        << run->WaitForBox(std::chrono::milliseconds(0));
    ASSERT_EQ(ExpectedDevices(), RowCount(*run));
  }

  // The row that shows the device with this MAC text, or -1.
  int RowOfMac(const std::string& mac) const {
    for (int row = 0; row < RowCount(*run); ++row) {
      if (Cell(*run, row, 3) == mac) {
        return row;
      }
    }
    return -1;
  }

  // An address field as dotted text, or "" when blank.
  std::string AddressText(int id) const {
    DWORD address = 0;
    if (SendMessageW(run->Item(id), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)) == 0) {
      return "";
    }
    return std::to_string(FIRST_IPADDRESS(address)) + "." +
           std::to_string(SECOND_IPADDRESS(address)) + "." +
           std::to_string(THIRD_IPADDRESS(address)) + "." +
           std::to_string(FOURTH_IPADDRESS(address));
  }

  // Presses Setting, answers the confirmation with OK and waits for the success text.
  void ConfirmSetting() const {
    ClickButton(IDC_SETTING);
    HWND box = run->WaitForBox();
    ASSERT_NE(nullptr, box);
    // The confirmation, with no warning before it.
    ASSERT_NE(nullptr, GetDlgItem(box, IDCANCEL)) << ItemTextUtf8(box, 0xFFFF);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] {
      return WindowTextUtf8(run->Item(IDC_STATUS_LINE)) ==
             text::GetMessageText(text::kMsgSuccessfullyCompleted, ExpectedLanguage());
    }));
    ASSERT_TRUE(WaitUntil([&] {
      return IsWindowEnabled(run->Item(IDC_SETTING)) && IsWindowEnabled(run->Item(IDC_DEVICE_LIST));
    }));
  }

  // A real mouse click, through the system's input.
  void ClickAt(HWND control, POINT point) const {
    ClientToScreen(control, &point);
    SetForegroundWindow(run->Window());
    SetCursorPos(point.x, point.y);
    std::array<INPUT, 2> click{};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, click.data(), sizeof(INPUT));
  }

  // The list's column-click notification, as the list sends it to the window.
  void ClickHeader(int column) const {
    NMLISTVIEW notice{};
    notice.hdr.hwndFrom = run->Item(IDC_DEVICE_LIST);
    notice.hdr.idFrom = IDC_DEVICE_LIST;
    notice.hdr.code = LVN_COLUMNCLICK;
    notice.iItem = -1;
    notice.iSubItem = column;
    SendMessageW(run->Window(), WM_NOTIFY, IDC_DEVICE_LIST, reinterpret_cast<LPARAM>(&notice));
  }

  void ClickButton(int id) const { ClickAt(run->Item(id), POINT{5, 5}); }

  void SelectRow(int row) const {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(run->Item(IDC_DEVICE_LIST), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
  }

  std::vector<std::uint32_t> IpColumn() const {
    std::vector<std::uint32_t> keys;
    for (int row = 0; row < RowCount(*run); ++row) {
      keys.push_back(Ipv4Key(Cell(*run, row, 5)));
    }
    return keys;
  }

  std::unique_ptr<MainWindowRun> run;
  std::size_t setRequestsBefore = 0;
};

}  // namespace netlaro::testing
