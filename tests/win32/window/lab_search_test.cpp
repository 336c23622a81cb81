// Search, Cancel and closing in the real main window against simulated devices
// in a lab: run by scripts/wine-in-lab with devsim_peer.sh as the lab's peer.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devicelist/device_list.h"
#include "shell/resources/control_ids.h"
#include "window_driver.h"

namespace netlaro::testing {
namespace {

shell::UiLanguage ExpectedLanguage() {
  const char* expected = std::getenv("NETLARO_EXPECTED_LANGUAGE");
  return expected != nullptr && std::string(expected) == "Japanese" ? shell::kJapanese
                                                                    : shell::kEnglish;
}

int ExpectedDevices() {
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

bool Idle(const MainWindowRun& run) {
  return IsWindowEnabled(run.Item(IDC_SEARCH)) && !IsWindowEnabled(run.Item(IDC_CANCEL_SEARCH)) &&
         IsWindowEnabled(run.Item(IDC_DEVICE_LIST));
}

bool Searching(const MainWindowRun& run) {
  return !IsWindowEnabled(run.Item(IDC_SEARCH)) && IsWindowEnabled(run.Item(IDC_CANCEL_SEARCH)) &&
         !IsWindowEnabled(run.Item(IDC_DEVICE_LIST));
}

int RowCount(const MainWindowRun& run) {
  return static_cast<int>(SendMessageW(run.Item(IDC_DEVICE_LIST), LVM_GETITEMCOUNT, 0, 0));
}

std::string Cell(const MainWindowRun& run, int row, int column) {
  std::array<char, 128> buffer{};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  SendMessageA(run.Item(IDC_DEVICE_LIST), LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&item));
  return buffer.data();
}

TEST_F(LabSearchTest, SearchListsTheSimulatedDevices) {
  UseSettings(1, 1000);
  MainWindowRun run(real.services);
  run.Click(IDC_SEARCH);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(run.Item(IDC_SEARCH)); }));
  ASSERT_TRUE(WaitUntil([&] { return Idle(run); }));

  const int expected = ExpectedDevices();
  ASSERT_EQ(expected, RowCount(run));
  for (int row = 0; row < expected; ++row) {
    SCOPED_TRACE(row);
    char number[8];
    std::snprintf(number, sizeof number, "%03d", row + 1);
    EXPECT_EQ(number, Cell(run, row, 0));
    EXPECT_THAT(Cell(run, row, 5), ::testing::MatchesRegex("10\\.7\\d\\.\\d+\\.\\d+"));
    EXPECT_THAT(Cell(run, row, 3), ::testing::MatchesRegex("..:..:..:..:..:.."));
    EXPECT_NE("", Cell(run, row, 1));
  }
  EXPECT_EQ(devicelist::DeviceCountText(expected, ExpectedLanguage()),
            WindowTextUtf8(run.Item(IDC_STATUS_LINE)));
  if (const char* dir = std::getenv("NETLARO_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
    EXPECT_TRUE(
        SaveScreenshot(run.Window(), std::string(dir) + (ExpectedLanguage() == shell::kJapanese
                                                             ? "\\main-window-search-ja.bmp"
                                                             : "\\main-window-search-en.bmp")));
  }
}

// Run with a full /24 of devices on one link that all answer at once.
class LabScaleTest : public LabSearchTest {};

TEST_F(LabScaleTest, DefaultSearchListsEveryDeviceNumberedInOrder) {
  std::remove(SettingsPath().c_str());
  MainWindowRun run(real.services);
  run.Click(IDC_SEARCH);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(run.Item(IDC_SEARCH)); }));
  ASSERT_TRUE(WaitUntil([&] { return Idle(run); }));

  const auto numbers = ListColumnBytes(run.Item(IDC_DEVICE_LIST), 0);
  const auto macs = ListColumnBytes(run.Item(IDC_DEVICE_LIST), 3);
  ASSERT_TRUE(numbers && macs);
  std::vector<std::string> expected;
  for (int row = 0; row < ExpectedDevices(); ++row) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", row + 1);
    expected.emplace_back(number);
  }
  EXPECT_EQ(expected, *numbers);
  // Each device once: a device listed twice would hide one missing.
  EXPECT_EQ(macs->size(), std::set<std::string>(macs->begin(), macs->end()).size());
  EXPECT_EQ(devicelist::DeviceCountText(ExpectedDevices(), shell::kEnglish),
            WindowTextUtf8(run.Item(IDC_STATUS_LINE)));
}

// The search's schedule would last 99 minutes: only a Cancel that counts ends
// it within the bound.
TEST_F(LabSearchTest, CancelRightAfterSearchEndsTheSearch) {
  UseSettings(99, 60000);
  MainWindowRun run(real.services);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    // Both posted at once: the Cancel comes before the worker's first cycle.
    run.Click(IDC_SEARCH);
    run.Click(IDC_CANCEL_SEARCH);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(run.Item(IDC_SEARCH)); },
                          std::chrono::milliseconds(200)) ||
                Idle(run));
    ASSERT_TRUE(WaitUntil([&] { return Idle(run); }, std::chrono::seconds(30)));
  }
}

// Rows appear with the request after the one the devices answered: a second
// apart here, and the whole schedule would last 100 s.
TEST_F(LabSearchTest, CancelDuringASearchKeepsTheDevicesFound) {
  UseSettings(99, 1000);
  MainWindowRun run(real.services);
  run.Click(IDC_SEARCH);
  ASSERT_TRUE(WaitUntil([&] { return Searching(run) && RowCount(run) == ExpectedDevices(); }));
  run.Click(IDC_CANCEL_SEARCH);
  ASSERT_TRUE(WaitUntil([&] { return Idle(run); }, std::chrono::seconds(30)));
  EXPECT_EQ(ExpectedDevices(), RowCount(run));
}

// Closing while the worker runs: no crash, no hang, the window gone only after
// the worker; at every stage of a search.
TEST_F(LabSearchTest, ClosingDuringASearchManyTimes) {
  UseSettings(99, 1000);
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    MainWindowRun run(real.services);
    run.Click(IDC_SEARCH);
    switch (round % 3) {
      case 0:  // at once, before the search command has run
        break;
      case 1:  // while the worker sends its first requests
        ASSERT_TRUE(WaitUntil([&] { return Searching(run); }));
        break;
      default:  // once devices are listed
        ASSERT_TRUE(WaitUntil([&] { return RowCount(run) > 0; }));
        break;
    }
    run.Click(IDC_CLOSE);
    ASSERT_TRUE(run.Ended(std::chrono::seconds(30)));
  }
}

}  // namespace
}  // namespace netlaro::testing

namespace netlaro::testing {
namespace {

// The simulator's log lines that carry a SetNetworkInfo request.
std::vector<std::string> SetRequestsLogged() {
  std::vector<std::string> lines;
  const char* log = std::getenv("NETLARO_DEVSIM_LOG");
  if (log == nullptr) {
    ADD_FAILURE() << "NETLARO_DEVSIM_LOG is not set";
    return lines;
  }
  std::ifstream file(std::string("Z:") + log);
  for (std::string line; std::getline(file, line);) {
    if (line.find("SetNetworkInfo") != std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

std::uint32_t Ipv4Key(const std::string& text) {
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
    UseSettings(1, 1000);
    run = std::make_unique<MainWindowRun>(real.services);
    run->Click(IDC_SEARCH);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(run->Item(IDC_SEARCH)); }));
    ASSERT_TRUE(WaitUntil([&] { return Idle(*run); }));
    ASSERT_EQ(ExpectedDevices(), RowCount(*run));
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
};

TEST_F(LabListTest, HeaderClicksSortAndAlternate) {
  ClickHeader(5);
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto keys = IpColumn();
        return std::is_sorted(keys.begin(), keys.end());
      },
      std::chrono::seconds(10)));
  ClickHeader(5);
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto keys = IpColumn();
        return std::is_sorted(keys.rbegin(), keys.rend());
      },
      std::chrono::seconds(10)));
  for (int row = 0; row < RowCount(*run); ++row) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", row + 1);
    EXPECT_EQ(number, Cell(*run, row, 0));  // numbers give the position, not the device
  }
}

TEST_F(LabListTest, CancelledConfirmationSendsNothing) {
  SelectRow(0);
  ClickButton(IDC_SETTING);
  HWND box = run->WaitForBox();
  ASSERT_NE(nullptr, box);
  EXPECT_THAT(ItemTextUtf8(box, 0xFFFF),
              ::testing::StartsWith("Setup of the selected device is changed."));
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil([&] { return IsWindow(box) == FALSE; }));
  SettleWindow(*run);
  EXPECT_EQ(nullptr, run->WaitForBox(std::chrono::milliseconds(500)));
  EXPECT_THAT(SetRequestsLogged(), ::testing::IsEmpty());
  EXPECT_EQ(devicelist::DeviceCountText(ExpectedDevices(), shell::kEnglish),
            WindowTextUtf8(run->Item(IDC_STATUS_LINE)));
}

TEST_F(LabListTest, SettingChangesTheSelectedDevice) {
  SelectRow(2);
  const std::string mac = Cell(*run, 2, 3);
  const std::string oldIp = Cell(*run, 2, 5);
  const std::string newIp = oldIp.substr(0, oldIp.rfind('.') + 1) + "200";
  const std::string mask = Cell(*run, 2, 6);
  const std::string gateway = Cell(*run, 2, 7);
  SetWindowTextA(run->Item(IDC_NAME_EDIT), "RENAMED");
  SendMessageW(run->Item(IDC_IP_ADDRESS), IPM_SETADDRESS, 0, static_cast<LPARAM>(Ipv4Key(newIp)));
  ClickButton(IDC_SETTING);
  HWND box = run->WaitForBox();
  ASSERT_NE(nullptr, box);
  EXPECT_THAT(ItemTextUtf8(box, 0xFFFF), ::testing::HasSubstr(newIp));
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil(
      [&] { return WindowTextUtf8(run->Item(IDC_STATUS_LINE)) == "Successfully Completed."; }));
  // The same row, with its new values.
  EXPECT_EQ(mac, Cell(*run, 2, 3));
  EXPECT_EQ("RENAMED", Cell(*run, 2, 2));
  EXPECT_EQ(newIp, Cell(*run, 2, 5));
  // The device received exactly this request: the device's own MAC text, DHCP
  // off, and a blank gateway sent as 255.255.255.255.
  std::string deviceMac = mac;
  std::replace(deviceMac.begin(), deviceMac.end(), ':', '-');
  const std::string expected =
      R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"RENAMED","DHCP":"Off","IP":")" +
      newIp + R"(","SUBNET":")" + mask + R"(","GATEWAY":")" +
      (gateway.empty() ? std::string("255.255.255.255") : gateway) + R"(","MAC":")" + deviceMac +
      R"("}})";
  const std::vector<std::string> requests = SetRequestsLogged();
  ASSERT_FALSE(requests.empty());
  for (const std::string& line : requests) {
    // "<ms> <link> <sender> <length> <bytes>": the request is printable ASCII,
    // so the log holds its bytes as they are.
    std::size_t bytesAt = 0;
    for (int field = 0; field < 4 && bytesAt != std::string::npos; ++field) {
      bytesAt = line.find(' ', bytesAt == 0 ? 0 : bytesAt + 1);
    }
    ASSERT_NE(std::string::npos, bytesAt) << line;
    EXPECT_EQ(expected, line.substr(bytesAt + 1));
  }
  EXPECT_TRUE(WaitUntil([&] {
    return IsWindowEnabled(run->Item(IDC_SETTING)) && IsWindowEnabled(run->Item(IDC_DEVICE_LIST));
  }));
}

// Run against devices that never answer SetNetworkInfo (window_lab_silent).
TEST_F(LabListTest, SilentDeviceGivesTheFailureBox) {
  SelectRow(0);
  const std::string name = Cell(*run, 0, 2);
  SetWindowTextA(run->Item(IDC_NAME_EDIT), "RENAMED");
  ClickButton(IDC_SETTING);
  HWND confirmation = run->WaitForBox();
  ASSERT_NE(nullptr, confirmation);
  PostMessageW(confirmation, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil([&] { return IsWindow(confirmation) == FALSE; }));
  // Every interface waits its two seconds for an answer first.
  HWND failure = run->WaitForBox(std::chrono::seconds(60));
  ASSERT_NE(nullptr, failure);
  EXPECT_EQ("Failed in the Setting.", ItemTextUtf8(failure, 0xFFFF));
  PostMessageW(failure, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil([&] { return IsWindow(failure) == FALSE; }));
  EXPECT_EQ(name, Cell(*run, 0, 2));  // the row keeps its old values
  EXPECT_NE("Successfully Completed.", WindowTextUtf8(run->Item(IDC_STATUS_LINE)));
  EXPECT_FALSE(SetRequestsLogged().empty());
}

}  // namespace
}  // namespace netlaro::testing
