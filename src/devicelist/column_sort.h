#pragma once

#include <cstdint>
#include <string_view>

#include "devicelist/device_list.h"
#include "discovery/device_table.h"

namespace netlaro::devicelist {

// Advances one column's direction: 0 or 2 becomes 1, 1 becomes 2, -1 stays.
void ToggleSortDirection(SortState& sortState, int column);

// Toggles the column's direction, then sorts the table by that column (1 to 7)
// with a stable exchange sort: ascending when the entry is 1, else descending.
void SortDeviceTable(discovery::DeviceTable& table, SortState& sortState, int column);

// Exchanges two whole records.
void SwapDeviceRecords(discovery::DeviceTable& table, int a, int b);

// The 64-bit key of a MAC text: the eight bytes of ParseMacText, first most significant.
[[nodiscard]] std::uint64_t MacSortKey(const char* macText);

// The key of an address column: the dotted IPv4 text as a host-order number, 0 when invalid.
[[nodiscard]] std::uint32_t Ipv4SortKey(const char* text);

}  // namespace netlaro::devicelist
