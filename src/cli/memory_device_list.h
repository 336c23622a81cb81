#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "devicelist/device_list.h"
#include "devicelist/device_list_view.h"

namespace netlaro::cli {

// The device list kept in memory: the command line shows it once, at the end.
class MemoryDeviceList final : public devicelist::DeviceListView {
 public:
  int RowCount() override { return static_cast<int>(rows_.size()); }
  std::string CellText(int row, int column) override;
  void InsertRow(int row, std::string_view column0Text) override;
  void SetCellText(int row, int column, std::string_view text) override;
  void DeleteAllRows() { rows_.clear(); }

 private:
  std::vector<std::array<std::string, devicelist::kColumnCount>> rows_;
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
