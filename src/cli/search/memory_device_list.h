#pragma once

#include <string>
#include <string_view>

#include "devicelist/device_list_view.h"
#include "devicelist/list_cell_table.h"
#include "devicelist/list_columns.h"

namespace netlaro::cli {

// The device list kept in memory: the command line shows it once, at the end.
// The cells live in the same table that the window's list shows from; only
// the view the list rules write through is added here, as the window's list
// control adds it there.
class MemoryDeviceList final : public devicelist::DeviceListView {
 public:
  int RowCount() override { return cells_.RowCount(); }
  std::string CellText(int row, int column) override { return cells_.Cell(row, column); }
  void InsertRow(int row, std::string_view column0Text) override {
    cells_.InsertRow(row, column0Text);
  }
  void SetCellText(int row, int column, std::string_view text) override {
    cells_.SetCell(row, column, text);
  }
  void DeleteAllRows() { cells_.Clear(); }

 private:
  // Nothing repaints from the table, so what it notes as changed is never taken.
  devicelist::ListCellTable cells_{devicelist::kColumnCount};
};

// The status line, kept in memory.
class MemoryStatusLine final : public devicelist::StatusLine {
 public:
  std::string Text() override { return text_; }
  void SetText(std::string_view text) override { text_ = text; }

 private:
  std::string text_;
};

}  // namespace netlaro::cli
