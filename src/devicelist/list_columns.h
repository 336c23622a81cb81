#pragma once

#include <array>
#include <string>

#include "discovery/device_table.h"
#include "text/messages.h"

namespace netlaro::devicelist {

inline constexpr int kColumnCount = 8;

// Column 0 numbers the rows; it shows no field of the record.
inline constexpr int kRowNumberColumn = 0;
// The column that names a device for good: its MAC address.
inline constexpr int kMacColumn = 3;
// The column of the address a device's own pages are reached at.
inline constexpr int kIpColumn = 5;

// One column of the device list: all that the window, the command line and
// the list's rules know of it.
struct ListColumn {
  text::MessageId header;
  // The narrowest the window lets the column be made, in pixels.
  int minimumWidth;
  // The text that the column shows for `record` in row `row`.
  std::string (*cellText)(const discovery::DeviceRecord& record, int row);
  // Negative, zero or positive as record a's key is below, equal to or above
  // record b's; null for a column that sorts nothing.
  int (*compare)(const discovery::DeviceRecord& a, const discovery::DeviceRecord& b);
  // Where a refresh visits this column's cell among a row's cells, from 0.
  int refreshStep;
};

// The list's columns, indexed by column number.
extern const std::array<ListColumn, kColumnCount> kListColumns;

// Column numbers in the order in which a refresh visits the cells of a row.
extern const std::array<int, kColumnCount> kRefreshColumnOrder;

[[nodiscard]] constexpr bool IsListColumn(int column) {
  return column >= 0 && column < kColumnCount;
}

}  // namespace netlaro::devicelist
