/*
 * Keeps the device list as rows of text cells and checks the indexes before touching them: a read
 * outside the table gives an empty text, and a write outside it changes nothing.
 */
#include "cli/memory_device_list.h"

namespace netlaro::cli {

std::string MemoryDeviceList::CellText(int row, int column) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= devicelist::kColumnCount) {
    return {};
  }
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void MemoryDeviceList::InsertRow(int row, std::string_view column0Text) {
  // A row equal to RowCount() is allowed here and appends: with 3 rows, 0 to 3 are valid.
  if (row < 0 || row > RowCount()) {
    return;
  }
  std::array<std::string, devicelist::kColumnCount> cells;
  cells[0] = column0Text;
  rows_.insert(rows_.begin() + row, std::move(cells));
}

void MemoryDeviceList::SetCellText(int row, int column, std::string_view text) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= devicelist::kColumnCount) {
    return;
  }
  rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
}

}  // namespace netlaro::cli
