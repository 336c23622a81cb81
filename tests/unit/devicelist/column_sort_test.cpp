/*
 * Sorts device tables by a column and checks the resulting order, the direction each column
 * remembers and the rows shown in a fake list. SortDeviceTable first advances the column's
 * direction and then sorts by the new one, so a test sets up the direction before the one it
 * wants. SortOnColumnClick does the same for a header click and then rewrites the rows from the
 * table. Directions start as NotYet, and a list refresh must turn them to Unsorted before a click
 * has any effect.
 */
#include "devicelist/column_sort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "devicelist/device_list.h"
#include "devicelist/device_records.h"
#include "devicelist/sort_state_printer.h"
#include "fakes/fake_device_list_view.h"

namespace netlaro::devicelist {
namespace {

using discovery::DeviceRecord;
using discovery::DeviceTable;
using testing::AppendRecord;
using ::testing::ElementsAre;
using testing::FakeDeviceListView;
using testing::FakeStatusLine;
using testing::RecordTexts;

// Fields a test does not name hold the same default in each record, so they do not help to tell
// records apart.
DeviceTable TableOf(const std::vector<RecordTexts>& texts) {
  DeviceTable table;
  for (const RecordTexts& t : texts) {
    AppendRecord(table, t);
  }
  return table;
}

// One field of every valid record, top to bottom.
std::vector<std::string> Texts(const DeviceTable& table,
                               const std::function<const char*(const DeviceRecord&)>& field) {
  std::vector<std::string> texts;
  for (int i = 0; i < table.count; ++i) {
    // Each text is copied into a string of its own, so the result stays as it was when the table
    // is sorted again.
    texts.emplace_back(field(table.records[static_cast<std::size_t>(i)]));
  }
  return texts;
}

const char* Name(const DeviceRecord& r) {
  return r.deviceName;
}
const char* Ip(const DeviceRecord& r) {
  return r.ip;
}

// A click takes Unsorted to Ascending, and from then on switches between Ascending and Descending.
// It leaves NotYet as it is.
constexpr SortDirection kNotYet = SortDirection::NotYet;
constexpr SortDirection kUnsorted = SortDirection::Unsorted;
constexpr SortDirection kUp = SortDirection::Ascending;
constexpr SortDirection kDown = SortDirection::Descending;
constexpr SortState kAfterRefresh = UniformSortState(kUnsorted);

// kAfterRefresh with one column changed.
SortState AfterRefreshWith(int column, SortDirection direction) {
  SortState state = kAfterRefresh;
  state[static_cast<std::size_t>(column)] = direction;
  return state;
}

TEST(ToggleSortDirection, AdvancesOnlyTheGivenColumn) {
  // A value outside the named ones, as a stray stored number would be.
  const auto stray = static_cast<SortDirection>(3);
  struct Case {
    SortDirection before;
    SortDirection after;
  };
  // Pairs of the direction before and after one toggle. NotYet and the stray value map to
  // themselves, so neither starts a sort.
  const Case cases[] = {
      {kUnsorted, kUp}, {kUp, kDown}, {kDown, kUp}, {kNotYet, kNotYet}, {stray, stray}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.before));
    SortState state = UniformSortState(stray);
    state[4] = c.before;
    ToggleSortDirection(state, 4);
    SortState expected = UniformSortState(stray);
    expected[4] = c.after;
    // The whole state is compared, so a named direction written into another column fails the test
    // too.
    EXPECT_EQ(expected, state);
  }
}

TEST(SortDeviceTable, EmptyTableOnlyTogglesTheColumn) {
  DeviceTable table;
  SortState state = kAfterRefresh;
  // The direction advances even with no rows to sort, from Unsorted to Ascending.
  SortDeviceTable(table, state, 5);
  EXPECT_EQ(AfterRefreshWith(5, kUp), state);
  EXPECT_EQ(0, table.count);

  // Before the first search every column is NotYet and a click changes nothing.
  SortState initial = UniformSortState(kNotYet);
  SortDeviceTable(table, initial, 5);
  EXPECT_EQ(UniformSortState(kNotYet), initial);
}

TEST(SortDeviceTable, ColumnsOutsideOneToSevenSortNothing) {
  DeviceTable table = TableOf({{.model = "B"}, {.model = "A"}});
  // Column 0 is the row number and 7 is the last column with a sort key. The state is indexed by
  // column, so the range must be checked before the toggle; the unchanged state below shows that
  // the direction is not advanced either.
  for (const int column : {0, 8, -1}) {
    SCOPED_TRACE(column);
    SortState state = kAfterRefresh;
    SortDeviceTable(table, state, column);
    EXPECT_EQ(kAfterRefresh, state);
    EXPECT_THAT(Texts(table, [](const DeviceRecord& r) { return r.model; }), ElementsAre("B", "A"));
  }
}

TEST(SortDeviceTable, AddressColumnsSortNumericallyWithInvalidTextsAsZero) {
  DeviceTable table = TableOf({
      {.deviceName = "ten", .ip = "192.168.0.10"},
      {.deviceName = "nine", .ip = "192.168.0.9"},
      {.deviceName = "bad", .ip = "192.168.0"},
      {.deviceName = "high", .ip = "200.1.1.1"},  // above 2^31: compared unsigned
      {.deviceName = "zero", .ip = "0.0.0.0"},
      {.deviceName = "empty", .ip = ""},
  });
  SortState state = kAfterRefresh;
  SortDeviceTable(table, state, 5);
  EXPECT_THAT(Texts(table, Name), ElementsAre("bad", "zero", "empty", "nine", "ten", "high"));
  SortDeviceTable(table, state, 5);
  // The three zero keys move to the end as a group but are not reversed within it.
  EXPECT_THAT(Texts(table, Name), ElementsAre("high", "ten", "nine", "bad", "zero", "empty"));
}

TEST(SortDeviceTable, BlankGatewaySortsLastAscending) {
  DeviceTable table = TableOf({
      {.deviceName = "blank", .gateway = "255.255.255.255"},
      {.deviceName = "b", .gateway = "10.77.1.254"},
      {.deviceName = "a", .gateway = "10.77.1.1"},
  });
  SortState state = kAfterRefresh;
  SortDeviceTable(table, state, 7);
  EXPECT_THAT(Texts(table, Name), ElementsAre("a", "b", "blank"));
}

TEST(SortDeviceTable, TextColumnsCompareUnsignedBytes) {
  // Upper case before lower case, a prefix before its longer texts, bytes of
  // 0x80 and above after every ASCII character.
  const std::vector<std::string> ascending = {"", "ABD", "ab", "abc", "z", "\xC3\xA9", "\xE6\x97"};
  for (const int column : {1, 2, 4}) {
    SCOPED_TRACE(column);
    std::vector<RecordTexts> texts;
    // The rows go in from last to first, so the sort has to turn the whole table round.
    for (auto it = ascending.rbegin(); it != ascending.rend(); ++it) {
      RecordTexts t;
      (column == 1 ? t.model : column == 2 ? t.deviceName : t.dhcp) = *it;
      texts.push_back(t);
    }
    DeviceTable table = TableOf(texts);
    SortState state = kAfterRefresh;
    SortDeviceTable(table, state, column);
    const auto field = [column](const DeviceRecord& r) {
      return column == 1 ? r.model : column == 2 ? r.deviceName : r.dhcp;
    };
    EXPECT_EQ(ascending, Texts(table, field));
  }
}

TEST(SortDeviceTable, EqualKeysKeepTheirOrderInBothDirections) {
  DeviceTable table = TableOf({
      {.deviceName = "1", .dhcp = "On"},
      {.deviceName = "2", .dhcp = "Off"},
      {.deviceName = "3", .dhcp = "On"},
      {.deviceName = "4", .dhcp = "Off"},
      {.deviceName = "5", .dhcp = "On"},
  });
  SortState state = kAfterRefresh;
  SortDeviceTable(table, state, 4);
  EXPECT_THAT(Texts(table, Name), ElementsAre("2", "4", "1", "3", "5"));
  // Descending is not the ascending result read backwards, which would give 5, 3, 1, 4, 2. Within
  // "On" and within "Off" the rows stay in the order they had.
  SortDeviceTable(table, state, 4);
  EXPECT_THAT(Texts(table, Name), ElementsAre("1", "3", "5", "2", "4"));
}

TEST(SortDeviceTable, EachColumnRemembersItsDirection) {
  DeviceTable table = TableOf({
      {.model = "B", .ip = "10.77.1.1"},
      {.model = "A", .ip = "10.77.1.3"},
      {.model = "C", .ip = "10.77.1.2"},
  });
  SortState state = kAfterRefresh;
  SortDeviceTable(table, state, 5);  // ascending
  SortDeviceTable(table, state, 1);  // ascending by model
  EXPECT_THAT(Texts(table, Ip), ElementsAre("10.77.1.3", "10.77.1.1", "10.77.1.2"));
  SortDeviceTable(table, state, 5);  // this column's second click: descending
  EXPECT_THAT(Texts(table, Ip), ElementsAre("10.77.1.3", "10.77.1.2", "10.77.1.1"));
  // Sorting by model left column 5 at Ascending, so its next click went on to Descending. Had the
  // other column's click reset it, the third sort would have been ascending again.
  SortState expected = AfterRefreshWith(1, kUp);
  expected[5] = kDown;
  EXPECT_EQ(expected, state);
}

TEST(SortDeviceTable, MacColumnSortsByTheBytesWhateverTheSeparator) {
  // As text, a dash (0x2D) sorts before a colon (0x3A), which would put "b" ahead of "a". The keys
  // hold the parsed bytes, so neither the separator nor the case of the digits matters.
  DeviceTable table = TableOf({
      {.deviceName = "c", .mac = "00:11:22:33:44:FF"},
      {.deviceName = "b", .mac = "00-11-22-33-44-0a"},
      {.deviceName = "d", .mac = "10-00-00-00-00-00"},
      {.deviceName = "a", .mac = "00:00:00:00:00:01"},
  });
  SortState state = kAfterRefresh;
  SortDeviceTable(table, state, 3);
  EXPECT_THAT(Texts(table, Name), ElementsAre("a", "b", "c", "d"));
}

// Every column, both directions, against the standard library's stable sort
// on a full table with many equal keys. The last record holds the key that
// belongs at the top, so every one of the 254 passes is needed.
TEST(SortDeviceTable, MatchesAStableSortOnAFullTable) {
  const char* const texts[] = {"X", "a", "B", "ab", "\xC3\xA9"};
  const char* const macs[] = {"00:11:22:33:44:55", "00-11-22-33-44-55", "fe:00:00:00:00:00",
                              "01:02:03:04:05:06"};
  const char* const ips[] = {"10.77.1.9",       "10.77.1.10", "bad",
                             "255.255.255.254", "0.0.0.1",    "0.0.0.0"};
  const auto tableFor = [&](bool ascending) {
    std::vector<RecordTexts> records;
    // One place is left free for the extreme record added after the loop, which fills the table to
    // its capacity.
    for (int i = 0; i < discovery::kWindowDeviceCapacity - 1; ++i) {
      // A fixed formula instead of random numbers, so a failure repeats. The salt shifts each
      // column's choices against the others: for i = 6 and salt 1 it is 42 + 3 + 1 = 46, and 46 %
      // 5 = 1 picks "a".
      const auto pick = [i](const auto& options, int salt) {
        return options[static_cast<std::size_t>((i * 7 + salt * 3 + i / 5) %
                                                static_cast<int>(std::size(options)))];
      };
      records.push_back({.model = pick(texts, 0),
                         .deviceName = pick(texts, 1),
                         .mac = pick(macs, 2),
                         .dhcp = pick(texts, 3),
                         .ip = pick(ips, 4),
                         .subnet = pick(ips, 5),
                         .gateway = pick(ips, 6)});
    }
    // The empty text is the smallest key, and the single byte 0xFF is above every text in the
    // list, whose highest first byte is 0xC3.
    const char* const text = ascending ? "" : "\xFF";
    const char* const mac = ascending ? "" : "ff:ff:ff:ff:ff:ff";
    // Invalid texts sort as 0.0.0.0, so the smallest key is not unique: the
    // ascending extreme only has to come first among equals.
    const char* const ip = ascending ? "0.0.0.0" : "255.255.255.255";
    records.push_back({.model = text,
                       .deviceName = text,
                       .mac = mac,
                       .dhcp = text,
                       .ip = ip,
                       .subnet = ip,
                       .gateway = ip});
    return TableOf(records);
  };
  const auto textLess = [](const char* a, const char* b) {
    return std::string_view(a) < std::string_view(b);  // char_traits<char> compares unsigned
  };
  // Indexed by column number. The empty entry for column 0 keeps the others in step and must not
  // be called, so the loop below starts at 1. A new sortable column needs an entry here. The
  // address comparisons use the same key functions as the sort, whose values have tests of their
  // own below.
  const std::function<bool(const DeviceRecord&, const DeviceRecord&)> less[] = {
      nullptr,
      [&](const DeviceRecord& a, const DeviceRecord& b) { return textLess(a.model, b.model); },
      [&](const DeviceRecord& a, const DeviceRecord& b) {
        return textLess(a.deviceName, b.deviceName);
      },
      [](const DeviceRecord& a, const DeviceRecord& b) {
        return MacSortKey(a.mac) < MacSortKey(b.mac);
      },
      [&](const DeviceRecord& a, const DeviceRecord& b) { return textLess(a.dhcp, b.dhcp); },
      [](const DeviceRecord& a, const DeviceRecord& b) {
        return Ipv4SortKey(a.ip) < Ipv4SortKey(b.ip);
      },
      [](const DeviceRecord& a, const DeviceRecord& b) {
        return Ipv4SortKey(a.subnet) < Ipv4SortKey(b.subnet);
      },
      [](const DeviceRecord& a, const DeviceRecord& b) {
        return Ipv4SortKey(a.gateway) < Ipv4SortKey(b.gateway);
      },
  };
  for (int column = 1; column < kColumnCount; ++column) {
    for (const bool ascending : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "column " << column << (ascending ? " up" : " down"));
      DeviceTable table = tableFor(ascending);
      // This copies the whole array and not the first count records, so the table must be full for
      // both sorts to cover the same rows.
      std::vector<DeviceRecord> expected(table.records.begin(), table.records.end());
      std::stable_sort(expected.begin(), expected.end(),
                       [&](const DeviceRecord& a, const DeviceRecord& b) {
                         // Descending swaps the arguments. Negating the result would make equal
                         // records compare as less than each other, which std::stable_sort does
                         // not allow.
                         return ascending ? less[column](a, b) : less[column](b, a);
                       });
      SortState state = kAfterRefresh;
      // One step before the wanted direction, because the sort toggles first: Unsorted becomes
      // Ascending, and Ascending becomes Descending.
      state[static_cast<std::size_t>(column)] = ascending ? kUnsorted : kUp;
      SortDeviceTable(table, state, column);
      for (std::size_t i = 0; i < expected.size(); ++i) {
        // Comparing every byte also tells apart records whose sort keys are equal. The assertion
        // ends the test at the first difference, since one misplaced record usually shifts many
        // after it.
        ASSERT_EQ(0, std::memcmp(&expected[i], &table.records[i], sizeof(DeviceRecord)))
            << "record " << i;
      }
    }
  }
}

// A list that a search filled from three devices, then clicks on its headers.
class SortOnColumnClickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table = TableOf({
        {.model = "B", .deviceName = "two", .ip = "10.77.1.2"},
        {.model = "C", .deviceName = "ten", .ip = "10.77.1.10"},
        {.model = "A", .deviceName = "one", .ip = "10.77.1.1"},
    });
    FakeStatusLine status;
    // The refresh fills the list and turns each direction from NotYet to Unsorted. Without it the
    // clicks in these tests would not sort.
    RefreshDeviceList(table, list, status, text::kEnglish, sortState);
    // Forgets the refresh's own writes, so that a test counts just those made by its clicks.
    list.writes.clear();
  }

  void Click(int column) { SortOnColumnClick(table, sortState, column, list); }

  DeviceTable table;
  FakeDeviceListView list;
  SortState sortState = UniformSortState(kNotYet);
};

TEST_F(SortOnColumnClickTest, ClicksAlternateAndTheRowsFollowTheTable) {
  Click(5);
  EXPECT_THAT(list.Column(5), ElementsAre("10.77.1.1", "10.77.1.2", "10.77.1.10"));
  EXPECT_THAT(list.Column(2), ElementsAre("one", "two", "ten"));
  Click(1);
  EXPECT_THAT(list.Column(1), ElementsAre("A", "B", "C"));
  Click(5);  // this column's second click
  EXPECT_THAT(list.Column(5), ElementsAre("10.77.1.10", "10.77.1.2", "10.77.1.1"));
  // The numbers belong to the row positions and stay 001 to 003 while the devices move.
  EXPECT_THAT(list.Column(0), ElementsAre("001", "002", "003"));
  EXPECT_EQ(list.Column(2), Texts(table, Name));
}

TEST_F(SortOnColumnClickTest, RowNumberColumnOnlyRewritesTheRows) {
  // The list is made to differ from the table, so the click must write the table's text back for
  // the check below to pass.
  list.rows[0][2] = "stale";
  Click(0);
  EXPECT_EQ(kAfterRefresh, sortState);
  EXPECT_THAT(list.Column(2), ElementsAre("two", "ten", "one"));  // the table's order
  // Seven writes for each of the three rows, 21 in all, with the refresh's writes already cleared.
  EXPECT_EQ(3u * 7u, list.writes.size());
}

TEST_F(SortOnColumnClickTest, ColumnsOutsideTheListChangeNothing) {
  // Unlike column 0, these do not even rewrite the rows. kColumnCount is the first number past the
  // last column.
  for (const int column : {-1, kColumnCount, 1000}) {
    SCOPED_TRACE(column);
    Click(column);
    EXPECT_EQ(kAfterRefresh, sortState);
    EXPECT_THAT(list.writes, ::testing::IsEmpty());
    EXPECT_THAT(Texts(table, Name), ElementsAre("two", "ten", "one"));
  }
}

TEST(SwapDeviceRecords, ExchangesWholeRecords) {
  DeviceTable table = TableOf({{.model = "A", .mac = "m1"}, {.model = "B", .mac = "m2"}});
  // Bytes after the terminating zero belong to the record too.
  std::memset(table.records[0].deviceName, 'x', sizeof(DeviceRecord::deviceName) - 1);
  // The name now reads as "xxx", with more x bytes behind the zero. A swap that copied it as a
  // string would lose those, and memcmp below would show it.
  table.records[0].deviceName[3] = '\0';
  // Both are copies by value, taken before the swap, so they still hold the old contents
  // afterwards.
  const DeviceRecord first = table.records[0];
  const DeviceRecord second = table.records[1];
  SwapDeviceRecords(table, 0, 1);
  EXPECT_EQ(0, std::memcmp(&second, &table.records[0], sizeof(DeviceRecord)));
  EXPECT_EQ(0, std::memcmp(&first, &table.records[1], sizeof(DeviceRecord)));
}

TEST(MacSortKey, FirstByteIsMostSignificant) {
  struct Case {
    const char* text;
    std::uint64_t key;
  };
  // Groups fill the key from the top byte down, so six leave the low 16 bits zero and eight fill
  // it. In the fourth row groups start every three characters: the runs from 0 and 3 are too large
  // for 32 bits and give FF, while 334455 and 455 each leave their low byte 55. Null and empty
  // texts give 0.
  const Case cases[] = {
      {"00:11:22:AA:bb:CC", 0x001122AABBCC0000},
      {"00-11-22-AA-bb-CC", 0x001122AABBCC0000},
      {"01-02-03-04-05-06-07-08", 0x0102030405060708},
      {"001122334455", 0xFFFF555500000000},  // runs of digits read past each group
      {"", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text == nullptr ? "<none>" : c.text);
    EXPECT_EQ(c.key, MacSortKey(c.text));
  }
}

TEST(Ipv4SortKey, HostOrderOrZero) {
  // 192, 168, 0 and 10 are C0, A8, 00 and 0A, with the first number in the highest byte so that
  // keys compare in address order.
  EXPECT_EQ(0xC0A8000Au, Ipv4SortKey("192.168.0.10"));
  EXPECT_EQ(0xFFFFFFFFu, Ipv4SortKey("255.255.255.255"));
  // A number padded with zeros makes the text invalid. Invalid, empty and null texts give 0 and
  // not 0xFFFFFFFF, which is the key of a valid address.
  EXPECT_EQ(0u, Ipv4SortKey("192.168.000.10"));
  EXPECT_EQ(0u, Ipv4SortKey(""));
  EXPECT_EQ(0u, Ipv4SortKey(nullptr));
}

}  // namespace
}  // namespace netlaro::devicelist
