#pragma once

#include <string>
#include <string_view>

namespace netlaro::devicelist {

// The shown device list: rows of eight cells. Row i always shows record i.
class DeviceListView {
 public:
  virtual ~DeviceListView() = default;
  [[nodiscard]] virtual int RowCount() = 0;
  // The whole text of a cell; a row that does not exist reads as empty.
  [[nodiscard]] virtual std::string CellText(int row, int column) = 0;
  // Inserts a row at `row` (equal to the row count: appends) with its column-0 text.
  virtual void InsertRow(int row, std::string_view column0Text) = 0;
  virtual void SetCellText(int row, int column, std::string_view text) = 0;
};

// The guidance and status line below the list.
class StatusLine {
 public:
  virtual ~StatusLine() = default;
  [[nodiscard]] virtual std::string Text() = 0;
  virtual void SetText(std::string_view text) = 0;
};

}  // namespace netlaro::devicelist
