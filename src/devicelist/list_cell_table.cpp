/*
 * Keeps the cell texts of a list in memory and notes which rows have changed. Inserting a row or
 * setting a cell widens a single pending range through MarkChanged, Clear replaces that range with
 * a cleared flag, and TakeChanges hands the result over and starts again from nothing.
 */
#include "devicelist/list_cell_table.h"

#include <algorithm>

namespace netlaro::devicelist {
namespace {

// Cell returns a reference, so the empty text it gives for a missing cell must outlive the call.
const std::string kNoText;

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

}  // namespace

const std::string& ListCellTable::Cell(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= columnCount_) {
    return kNoText;
  }
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

int ListCellTable::FindRow(std::string_view prefix, int start) const {
  const int count = RowCount();
  if (count == 0 || columnCount_ <= 0) {
    return -1;
  }
  const int first = start >= 0 && start < count ? start : 0;
  for (int step = 0; step < count; ++step) {
    // With 5 rows and a start of 3, the rows are tried in the order 3, 4, 0, 1, 2.
    const int row = (first + step) % count;
    if (StartsWithIgnoringCase(rows_[static_cast<std::size_t>(row)][0], prefix)) {
      return row;
    }
  }
  return -1;
}

int ListCellTable::InsertRow(int row, std::string_view column0Text) {
  if (row < 0 || columnCount_ <= 0) {
    return -1;
  }
  const int index = std::min(row, RowCount());
  std::vector<std::string> cells(static_cast<std::size_t>(columnCount_));
  cells[0] = column0Text;
  rows_.insert(rows_.begin() + index, std::move(cells));
  // Every row from the new one on now shows other texts.
  MarkChanged(index, RowCount() - 1);
  return index;
}

bool ListCellTable::SetCell(int row, int column, std::string_view text) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= columnCount_) {
    return false;
  }
  rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
  MarkChanged(row, row);
  return true;
}

void ListCellTable::Clear() {
  rows_.clear();
  // Rows noted before are gone; rows inserted after this are noted afresh.
  changes_ = Changes{.cleared = true};
}

ListCellTable::Changes ListCellTable::TakeChanges() {
  // Copied before the reset, so each change is reported by one call only.
  const Changes taken = changes_;
  changes_ = Changes{};
  return taken;
}

void ListCellTable::MarkChanged(int first, int last) {
  // The range is still empty, so it is set outright; merging with the initial firstRow of 0 would
  // pull in every row from the top.
  if (changes_.firstRow > changes_.lastRow) {
    changes_.firstRow = first;
    changes_.lastRow = last;
    return;
  }
  // One range covers everything: changes to rows 2 and 9 give 2 to 9, including the unchanged rows
  // between.
  changes_.firstRow = std::min(changes_.firstRow, first);
  changes_.lastRow = std::max(changes_.lastRow, last);
}

}  // namespace netlaro::devicelist
