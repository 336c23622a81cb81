#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace netlaro::devicelist {

// The texts of a list's cells, kept by the program beside a list control that
// only shows them (a virtual list asks for the cells it paints). It also
// notes what changed since the control was last told, so that a whole refresh
// reaches the control as one row count and one range of rows to repaint.
class ListCellTable {
 public:
  explicit ListCellTable(int columnCount) : columnCount_(columnCount) {}

  [[nodiscard]] int RowCount() const { return static_cast<int>(rows_.size()); }
  [[nodiscard]] int ColumnCount() const { return columnCount_; }
  // The whole text; a cell that does not exist reads as empty.
  [[nodiscard]] const std::string& Cell(int row, int column) const;

  // The first row from `start` on, wrapping round to the top, whose column-0
  // text starts with `prefix` (ASCII letters in either case); -1 if none does.
  [[nodiscard]] int FindRow(std::string_view prefix, int start) const;

  // Inserts a row before `row` with its column-0 text; an index at or past the
  // row count appends. Returns the new row's index, or -1 for a negative index.
  int InsertRow(int row, std::string_view column0Text);
  // False, and nothing changes, when the cell does not exist.
  bool SetCell(int row, int column, std::string_view text);
  void Clear();

  // What changed since the last call: whether every row went (Clear), and the
  // rows shown since then whose texts changed or moved (none when
  // firstRow > lastRow).
  struct Changes {
    bool cleared = false;
    int firstRow = 0;
    int lastRow = -1;
  };
  [[nodiscard]] Changes TakeChanges();

 private:
  void MarkChanged(int first, int last);

  int columnCount_;
  std::vector<std::vector<std::string>> rows_;
  Changes changes_;
};

}  // namespace netlaro::devicelist
