// Search, Cancel and closing in the real main window against simulated devices
// in a lab: run by scripts/wine-in-lab with devsim_peer.sh as the lab's peer.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "devicelist/device_list.h"
#include "shell/resources/control_ids.h"
#include "window_driver.h"

namespace netlaro::testing {
namespace {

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
  EXPECT_EQ(devicelist::DeviceCountText(expected, shell::kEnglish),
            WindowTextUtf8(run.Item(IDC_STATUS_LINE)));
  if (const char* dir = std::getenv("NETLARO_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
    EXPECT_TRUE(SaveScreenshot(run.Window(), std::string(dir) + "\\main-window-search.bmp"));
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
