/*
 * Checks a table of text cells that also remembers which rows changed. InsertRow, SetCell and
 * Clear record their effect, and TakeChanges hands over the span of affected rows and a cleared
 * flag, then starts again from nothing. A test therefore has to take the changes left by its setup
 * before it looks at those of a later step.
 */
#include "devicelist/list_cell_table.h"

#include <gtest/gtest.h>

#include <string>

namespace netlaro::devicelist {
namespace {

// Joins the first cell of each row with a semicolon after it, so one comparison checks both the
// order and the number of rows.
std::string ColumnZero(const ListCellTable& table) {
  std::string joined;
  for (int row = 0; row < table.RowCount(); ++row) {
    joined += table.Cell(row, 0) + ";";
  }
  return joined;
}

// The return value is the index the row really got: 7 on a table with one row gives 1. A negative
// index is refused with -1 and adds no row.
TEST(ListCellTableTest, InsertsAtTheIndexAndAppendsPastTheEnd) {
  ListCellTable table(3);
  EXPECT_EQ(0, table.InsertRow(0, "b"));
  EXPECT_EQ(1, table.InsertRow(7, "d"));  // past the end: appended
  EXPECT_EQ(0, table.InsertRow(0, "a"));
  EXPECT_EQ(2, table.InsertRow(2, "c"));
  EXPECT_EQ(-1, table.InsertRow(-1, "x"));
  EXPECT_EQ("a;b;c;d;", ColumnZero(table));
  EXPECT_EQ("", table.Cell(0, 1)) << "a new row's other cells are empty";
}

TEST(ListCellTableTest, CellsOutsideTheTableReadEmptyAndAreNotWritten) {
  ListCellTable table(2);
  table.InsertRow(0, "001");
  EXPECT_TRUE(table.SetCell(0, 1, std::string(300, 'n')));
  EXPECT_EQ(300U, table.Cell(0, 1).size()) << "a cell keeps its whole text";
  for (const auto& [row, column] : {std::pair{1, 0}, {-1, 0}, {0, 2}, {0, -1}}) {
    EXPECT_FALSE(table.SetCell(row, column, "x")) << row << "," << column;
    EXPECT_EQ("", table.Cell(row, column)) << row << "," << column;
  }
  EXPECT_EQ(1, table.RowCount());
}

// The search includes the start row, ignores letter case and wraps round. "00" from row 2 finds
// nothing in rows 2 to 4 and comes back to row 0. A start outside the table, such as 99 or -5,
// counts as 0, and an empty text matches the start row itself.
TEST(ListCellTableTest, FindsTheNextRowWhoseFirstCellStartsWithTheText) {
  ListCellTable table(1);
  for (const char* text : {"001", "002", "010", "Cam", "cab"}) {
    table.InsertRow(table.RowCount(), text);
  }
  struct Case {
    const char* prefix;
    int start;
    int found;
  };
  for (const Case& c : {Case{"00", 0, 0}, Case{"00", 1, 1}, Case{"00", 2, 0}, Case{"01", 0, 2},
                        Case{"CA", 0, 3}, Case{"cab", 0, 4}, Case{"ca", 4, 4}, Case{"x", 0, -1},
                        Case{"0", 99, 0}, Case{"0", -5, 0}, Case{"", 3, 3}}) {
    EXPECT_EQ(c.found, table.FindRow(c.prefix, c.start)) << c.prefix << " from " << c.start;
  }
  EXPECT_EQ(-1, ListCellTable(1).FindRow("0", 0)) << "an empty table";
}

TEST(ListCellTableTest, ChangesSpanTheRowsWrittenOrMovedSinceTheyWereLastTaken) {
  ListCellTable table(2);
  for (const char* number : {"001", "002", "003", "004", "005"}) {
    table.InsertRow(table.RowCount(), number);
  }
  ListCellTable::Changes changes = table.TakeChanges();
  EXPECT_EQ(0, changes.firstRow);
  EXPECT_EQ(4, changes.lastRow);

  changes = table.TakeChanges();
  // An empty span is told by a first row greater than the last, so callers must compare the two
  // before using them.
  EXPECT_GT(changes.firstRow, changes.lastRow) << "nothing changed since";
  EXPECT_FALSE(changes.cleared);

  table.SetCell(3, 1, "x");
  table.SetCell(1, 1, "y");
  // The refused write must not stretch the span. Rows 3 and 1 give 1 to 3, which takes in the
  // untouched row 2.
  table.SetCell(9, 1, "not a row");
  changes = table.TakeChanges();
  EXPECT_EQ(1, changes.firstRow);
  EXPECT_EQ(3, changes.lastRow);

  // Inserting at 2 pushes the old rows 2 to 4 down by one, so the span runs to the new last row,
  // 5.
  table.InsertRow(2, "new");  // rows 2 to the end move
  changes = table.TakeChanges();
  EXPECT_EQ(2, changes.firstRow);
  EXPECT_EQ(5, changes.lastRow);
}

TEST(ListCellTableTest, ClearingForgetsEarlierChangesAndNotesLaterOnes) {
  ListCellTable table(2);
  table.InsertRow(0, "001");
  table.InsertRow(1, "002");
  table.SetCell(1, 1, "x");
  table.Clear();
  EXPECT_EQ(0, table.RowCount());
  EXPECT_EQ("", table.Cell(0, 0));

  ListCellTable::Changes changes = table.TakeChanges();
  EXPECT_TRUE(changes.cleared);
  EXPECT_GT(changes.firstRow, changes.lastRow);

  // The flag and a span can come together: the old rows are gone, and row 0 was written
  // afterwards.
  table.Clear();
  table.InsertRow(0, "001");
  changes = table.TakeChanges();
  EXPECT_TRUE(changes.cleared);
  EXPECT_EQ(0, changes.firstRow);
  EXPECT_EQ(0, changes.lastRow);
  EXPECT_FALSE(table.TakeChanges().cleared);
}

}  // namespace
}  // namespace netlaro::devicelist
