/*
 * Checks how device records become list cells, row writes and a count message, with fakes in place
 * of the list and the status line. DeviceCellText turns a record and a column into display text;
 * RefreshDeviceList compares such texts with what the list holds, adds rows that are lacking and
 * resets the sort state. RewriteDeviceRows instead sets columns 1 to 7 of rows that already exist,
 * which suits a table that was sorted or had a record replaced. The fakes log writes and count
 * reads, so tests clear the logs between steps to look at one step alone.
 */
#include "devicelist/device_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devicelist/column_sort.h"
#include "devicelist/device_records.h"
#include "devicelist/sort_state_printer.h"
#include "fakes/fake_device_list_view.h"
#include "text/messages.h"

namespace netlaro::devicelist {
namespace {

using testing::AppendRecord;
using testing::FakeDeviceListView;
using testing::FakeStatusLine;
using testing::MakeRecord;
using Write = FakeDeviceListView::Write;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The row argument counts from zero and the shown number from one, so row 3 gives "004".
// Reformatting, such as dashes to colons in the MAC, happens in the returned text and must leave
// the record unchanged.
TEST(DeviceCellText, ColumnsShowTheRecord) {
  const discovery::DeviceRecord record = MakeRecord({.model = "CAM-100",
                                                     .deviceName = "Gate",
                                                     .mac = "02-00-00-12-34-56",
                                                     .dhcp = "On",
                                                     .ip = "10.77.1.20",
                                                     .subnet = "255.255.0.0",
                                                     .gateway = "10.77.0.1"});
  const std::vector<std::string> expected = {
      "004", "CAM-100",    "Gate",        "02:00:00:12:34:56",
      "On",  "10.77.1.20", "255.255.0.0", "10.77.0.1"};
  for (int column = 0; column < kColumnCount; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(expected[static_cast<std::size_t>(column)], DeviceCellText(record, 3, column));
  }
  // The record keeps the texts as the device sent them.
  EXPECT_STREQ("02-00-00-12-34-56", record.mac);
}

// The number comes from the row argument and not from the record, so one default record serves for
// all four rows. Padding has to give way at three digits: index 9 shows "010" and index 99 shows
// "100".
TEST(DeviceCellText, RowNumbersAreThreeDigits) {
  const discovery::DeviceRecord record = MakeRecord({});
  EXPECT_EQ("001", DeviceCellText(record, 0, 0));
  EXPECT_EQ("010", DeviceCellText(record, 9, 0));
  EXPECT_EQ("100", DeviceCellText(record, 99, 0));
  EXPECT_EQ("255", DeviceCellText(record, 254, 0));
}

TEST(DeviceCellText, MacAndGatewayDisplayRules) {
  struct Case {
    std::string_view stored;
    std::string shown;
  };
  // Each dash becomes a colon and nothing else changes. Colons already there and the letter case
  // stay, and a MAC stored without separators gets none.
  const Case macs[] = {
      {"02-00-00-12-34-56", "02:00:00:12:34:56"},
      {"02:00:00:12:34:56", "02:00:00:12:34:56"},
      {"020000123456", "020000123456"},
      {"aa-BB:cc-dd", "aa:BB:cc:dd"},
  };
  for (const Case& c : macs) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(c.shown, DeviceCellText(MakeRecord({.mac = c.stored}), 0, 3));
  }
  const Case gateways[] = {
      {"255.255.255.255", ""},  // a blank gateway, as stored
      {"0.0.0.0", "0.0.0.0"},
      {"", ""},
      {"255.255.255.0", "255.255.255.0"},
      {"255.255.255.25", "255.255.255.25"},
  };
  for (const Case& c : gateways) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(c.shown, DeviceCellText(MakeRecord({.gateway = c.stored}), 0, 7));
  }
}

// Zero and negative counts both give an empty text in either language. English needs a separate
// message for exactly one device, while the Japanese wording is the same for one and two.
TEST(DeviceCountText, ChoosesTheMessageByCount) {
  EXPECT_EQ("", DeviceCountText(0, text::kEnglish));
  EXPECT_EQ("", DeviceCountText(-1, text::kJapanese));
  EXPECT_EQ("Detected 1 device.", DeviceCountText(1, text::kEnglish));
  EXPECT_EQ("Detected 2 devices.", DeviceCountText(2, text::kEnglish));
  EXPECT_EQ("Detected 255 devices.", DeviceCountText(255, text::kEnglish));
  EXPECT_EQ("1台の機器を検出しました。", DeviceCountText(1, text::kJapanese));
  EXPECT_EQ("2台の機器を検出しました。", DeviceCountText(2, text::kJapanese));
}

// GoogleTest builds a new fixture for each test, so the table, the list and the sort state start
// afresh. Within one test they persist, which is what lets a second Refresh be compared with the
// first.
class RefreshDeviceListTest : public ::testing::Test {
 protected:
  void Refresh(text::UiLanguage language = text::kEnglish) {
    RefreshDeviceList(table, list, status, language, sortState);
  }

  discovery::DeviceTable table;
  FakeDeviceListView list;
  // Starts with a text that is not empty, so that emptying the line shows up as a recorded set.
  FakeStatusLine status{"Push the search button."};
  // Starts at NotYet, a value that a refresh does not leave behind, so the change to Unsorted can
  // be seen.
  SortState sortState = UniformSortState(SortDirection::NotYet);
};

// A refresh counts as done even when nothing was found: the prompt gives way to an empty text and
// every sort direction moves from NotYet to Unsorted.
TEST_F(RefreshDeviceListTest, EmptyTableTouchesNoRowAndEmptiesTheStatusLine) {
  Refresh();
  EXPECT_THAT(list.writes, IsEmpty());
  EXPECT_THAT(list.rows, IsEmpty());
  EXPECT_THAT(status.sets, ElementsAre(""));
  EXPECT_EQ(UniformSortState(SortDirection::Unsorted), sortState);

  // Already empty: the status line is read, not set again.
  Refresh();
  EXPECT_THAT(status.sets, ElementsAre(""));
}

// The cells of a row are visited in the order 0, 1, 2, 5, 6, 3, 7, 4, not from left to right. Here
// columns 2 and 7 drop out because their text is empty, as the new row's cells are. The number
// appears twice, once with the inserted row and once as a cell of its own. ElementsAre pins the
// order as well as the content.
TEST_F(RefreshDeviceListTest, NewRowIsInsertedThenOnlyDifferingCellsAreSetInRefreshOrder) {
  AppendRecord(table, {.model = "CAM-100",
                       .deviceName = "",  // equal to the new row's empty cell: not written
                       .mac = "00-11-22-33-44-55",
                       .dhcp = "Off",
                       .ip = "10.77.1.20",
                       .subnet = "255.255.255.0",
                       .gateway = "255.255.255.255"});  // shown empty: not written
  Refresh();
  EXPECT_THAT(list.writes, ElementsAre(Write{Write::kInsertRow, 0, 0, "001"},
                                       Write{Write::kSetCell, 0, 0, "001"},
                                       Write{Write::kSetCell, 0, 1, "CAM-100"},
                                       Write{Write::kSetCell, 0, 5, "10.77.1.20"},
                                       Write{Write::kSetCell, 0, 6, "255.255.255.0"},
                                       Write{Write::kSetCell, 0, 3, "00:11:22:33:44:55"},
                                       Write{Write::kSetCell, 0, 4, "Off"}));
  EXPECT_THAT(status.sets, ElementsAre("Detected 1 device."));
}

TEST_F(RefreshDeviceListTest, StatusLineCountsInTheGivenLanguage) {
  AppendRecord(table, {.ip = "10.77.1.20"});
  AppendRecord(table, {.ip = "10.77.1.21"});
  Refresh();
  EXPECT_EQ("Detected 2 devices.", status.text);
  Refresh(text::kJapanese);
  EXPECT_EQ("2台の機器を検出しました。", status.text);
}

// Rewriting equal texts would be wasted work, so an unchanged table may cost reads but no writes,
// neither in the list nor in the status line.
TEST_F(RefreshDeviceListTest, SecondRefreshOverUnchangedTableOnlyReads) {
  AppendRecord(table, {.deviceName = "A", .ip = "10.77.1.20"});
  AppendRecord(table, {.deviceName = "B", .ip = "10.77.1.21"});
  Refresh();
  list.writes.clear();
  status.sets.clear();
  const int readsBefore = list.reads;
  // Imitates the state after a sort by column 1, so the check below proves that a refresh drops
  // the sort marks even when no cell changes.
  sortState.fill(SortDirection::Descending);
  sortState[1] = SortDirection::Ascending;

  Refresh();
  EXPECT_THAT(list.writes, IsEmpty());
  EXPECT_THAT(status.sets, IsEmpty());
  // Two rows of eight columns are read once per cell, so the counter grows by 16.
  EXPECT_EQ(readsBefore + 2 * kColumnCount, list.reads);
  EXPECT_EQ(UniformSortState(SortDirection::Unsorted), sortState);
}

TEST_F(RefreshDeviceListTest, GrowingTableAppendsRowsAndChangedCellsAreOnlySet) {
  AppendRecord(table, {.deviceName = "A", .ip = "10.77.1.20"});
  Refresh();
  AppendRecord(table, {.deviceName = "B", .ip = "10.77.1.21"});
  // Overwrites one character in place; the length stays three, so the terminator is untouched.
  // Only this cell of row 0 may be written, before row 1 is inserted.
  table.records[0].dhcp[1] = 'n';  // "Off" becomes "Onf": a cell of an existing row
  list.writes.clear();

  Refresh();
  EXPECT_THAT(
      list.writes,
      ElementsAre(Write{Write::kSetCell, 0, 4, "Onf"}, Write{Write::kInsertRow, 1, 0, "002"},
                  Write{Write::kSetCell, 1, 0, "002"}, Write{Write::kSetCell, 1, 1, "CAM-100"},
                  Write{Write::kSetCell, 1, 2, "B"}, Write{Write::kSetCell, 1, 5, "10.77.1.21"},
                  Write{Write::kSetCell, 1, 6, "255.255.255.0"},
                  Write{Write::kSetCell, 1, 3, "00:11:22:33:44:55"},
                  Write{Write::kSetCell, 1, 7, "10.77.1.1"}, Write{Write::kSetCell, 1, 4, "Off"}));
  EXPECT_THAT(list.Column(2), ElementsAre("A", "B"));
}

TEST_F(RefreshDeviceListTest, FullTableIsNumbered001To255) {
  // Fills the table exactly to its capacity of 255. One more AppendRecord would write past that
  // limit, since the helper does not check it.
  for (int i = 0; i < discovery::kWindowDeviceCapacity; ++i) {
    const std::string ip = "10.77.0." + std::to_string(i);
    AppendRecord(table, {.ip = ip});
  }
  Refresh();
  const std::vector<std::string> numbers = list.Column(0);
  // Must be an ASSERT: the lines below index element 99 and call front and back, which need the
  // rows to exist.
  ASSERT_EQ(255u, numbers.size());
  EXPECT_EQ("001", numbers.front());
  EXPECT_EQ("100", numbers[99]);
  EXPECT_EQ("255", numbers.back());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // The prefix "10.77.0." is eight characters long, so substr(8) leaves the last octet. It
    // equals the row index, which shows that records keep their table order.
    EXPECT_EQ(std::to_string(i), list.rows[i][5].substr(8));
  }
  EXPECT_EQ("Detected 255 devices.", status.text);
}

TEST_F(RefreshDeviceListTest, RewriteAfterSortKeepsRowNumbersAndNextRefreshWritesNothing) {
  AppendRecord(table, {.model = "C", .ip = "10.77.1.3"});
  AppendRecord(table, {.model = "A", .ip = "10.77.1.1", .gateway = "255.255.255.255"});
  AppendRecord(table, {.model = "B", .ip = "10.77.1.2"});
  Refresh();
  status.sets.clear();

  SortDeviceTable(table, sortState, 1);
  list.writes.clear();
  RewriteDeviceRows(table, list);
  // Three rows with seven columns each give 21 writes. Column 0 is left out because the numbers
  // belong to the positions and do not move with the records.
  EXPECT_EQ(3u * 7u, list.writes.size());
  EXPECT_THAT(list.Column(0), ElementsAre("001", "002", "003"));
  EXPECT_THAT(list.Column(1), ElementsAre("A", "B", "C"));
  EXPECT_THAT(list.Column(5), ElementsAre("10.77.1.1", "10.77.1.2", "10.77.1.3"));
  EXPECT_THAT(list.Column(7), ElementsAre("", "10.77.1.1", "10.77.1.1"));
  EXPECT_THAT(status.sets, IsEmpty());
  // The rewrite takes no sort state, so the direction set by the sort survives it, unlike a
  // refresh.
  EXPECT_EQ(SortDirection::Ascending, sortState[1]);

  list.writes.clear();
  // The rewrite has already brought the cells in line with the sorted table, so the comparison
  // finds no difference. The count is still three, so the status line is not set either.
  Refresh();
  EXPECT_THAT(list.writes, IsEmpty());
  EXPECT_THAT(status.sets, IsEmpty());
}

TEST(RewriteDeviceRows, WritesColumnsOneToSevenOfExistingRowsWithoutComparing) {
  discovery::DeviceTable table;
  AppendRecord(table, {.deviceName = "A"});
  AppendRecord(table, {.deviceName = "B"});
  FakeDeviceListView list;
  // One row for two records: the rewrite must stop at the rows the list has and must not insert
  // the second.
  list.rows.resize(1);  // the table holds a record that no row shows yet
  list.rows[0][0] = "001";
  // Already equal to the record's name, yet column 2 is still expected among the writes, because
  // this path does not compare.
  list.rows[0][2] = "A";

  RewriteDeviceRows(table, list);
  std::vector<int> columns;
  for (const Write& write : list.writes) {
    EXPECT_EQ(Write::kSetCell, write.kind);
    EXPECT_EQ(0, write.row);
    columns.push_back(write.column);
  }
  EXPECT_THAT(columns, ElementsAre(1, 2, 3, 4, 5, 6, 7));
  EXPECT_EQ(1, list.RowCount());
}

TEST(RewriteDeviceRows, ShowsAChangedRecordInItsRow) {
  discovery::DeviceTable table;
  AppendRecord(table, {.deviceName = "A"});
  AppendRecord(table, {.deviceName = "B", .dhcp = "On"});
  FakeDeviceListView list;
  FakeStatusLine status;
  SortState sortState{};
  RefreshDeviceList(table, list, status, text::kEnglish, sortState);

  // As a device that accepted new settings is stored: model and MAC kept.
  table.records[1] = MakeRecord({.deviceName = "NEW",
                                 .dhcp = "Off",
                                 .ip = "10.77.2.5",
                                 .subnet = "255.255.0.0",
                                 .gateway = "255.255.255.255"});
  RewriteDeviceRows(table, list);
  // The model and the MAC come from the RecordTexts defaults, which is why they match the old
  // record. The extra parentheses keep the commas inside the braces from splitting the macro's
  // arguments.
  EXPECT_EQ((FakeDeviceListView::Row{"002", "CAM-100", "NEW", "00:11:22:33:44:55", "Off",
                                     "10.77.2.5", "255.255.0.0", ""}),
            list.rows[1]);
  EXPECT_EQ("A", list.rows[0][2]);
}

}  // namespace
}  // namespace netlaro::devicelist
