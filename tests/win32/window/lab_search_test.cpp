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
#include "devicelist/editor_fields.h"
#include "lab_window.h"
#include "shell/resources/control_ids.h"

namespace netlaro::testing {
namespace {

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
        SaveScreenshot(run.Window(), std::string(dir) + (ExpectedLanguage() == text::kJapanese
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
  EXPECT_EQ(devicelist::DeviceCountText(ExpectedDevices(), text::kEnglish),
            WindowTextUtf8(run.Item(IDC_STATUS_LINE)));
}

// The search's schedule would last 99 minutes: only a Cancel that counts ends
// it within the bound.
TEST_F(LabSearchTest, CancelRightAfterSearchEndsTheSearch) {
  UseSettings(99, 60000);
  MainWindowRun run(real.services);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const std::size_t searchesBefore = RequestsLogged("ReadyToDiscovery").size();
    // Both posted at once: the Cancel comes before the worker's first cycle.
    run.Click(IDC_SEARCH);
    run.Click(IDC_CANCEL_SEARCH);
    // The search started: its first request reached the devices. The window may be
    // idle again before any check of it here, so only the log can tell.
    ASSERT_TRUE(
        WaitUntil([&] { return RequestsLogged("ReadyToDiscovery").size() > searchesBefore; },
                  std::chrono::seconds(30)));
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
  EXPECT_THAT(SetRequestsOfThisTest(), ::testing::IsEmpty());
  EXPECT_EQ(devicelist::DeviceCountText(ExpectedDevices(), text::kEnglish),
            WindowTextUtf8(run->Item(IDC_STATUS_LINE)));
}

TEST_F(LabListTest, SettingChangesTheSelectedDevice) {
  // A device whose name can be changed: the locked model always keeps its
  // own, and the rows come in the order the devices answered.
  int row = 0;
  while (row < RowCount(*run) && devicelist::IsNameLockedModel(Cell(*run, row, 1))) {
    ++row;
  }
  ASSERT_LT(row, RowCount(*run));
  SelectRow(row);
  const std::string mac = Cell(*run, row, 3);
  const std::string oldIp = Cell(*run, row, 5);
  const std::string newIp = oldIp.substr(0, oldIp.rfind('.') + 1) + "200";
  const std::string mask = Cell(*run, row, 6);
  const std::string gateway = Cell(*run, row, 7);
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
  EXPECT_EQ(mac, Cell(*run, row, 3));
  EXPECT_EQ("RENAMED", Cell(*run, row, 2));
  EXPECT_EQ(newIp, Cell(*run, row, 5));
  // The device received exactly this request: the device's own MAC text, DHCP
  // off, and a blank gateway sent as 255.255.255.255.
  std::string deviceMac = mac;
  std::replace(deviceMac.begin(), deviceMac.end(), ':', '-');
  const std::string expected =
      R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"RENAMED","DHCP":"Off","IP":")" +
      newIp + R"(","SUBNET":")" + mask + R"(","GATEWAY":")" +
      (gateway.empty() ? std::string("255.255.255.255") : gateway) + R"(","MAC":")" + deviceMac +
      R"("}})";
  const std::vector<std::string> requests = SetRequestsOfThisTest();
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
  EXPECT_FALSE(SetRequestsOfThisTest().empty());
}

}  // namespace
}  // namespace netlaro::testing
