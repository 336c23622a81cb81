#pragma once

#include <cstdint>
#include <string_view>

#include "devicelist/device_list.h"
#include "devicelist/device_list_view.h"
#include "devicelist/sort_state.h"
#include "discovery/device_table.h"

namespace netlaro::devicelist {

// Advances one column's direction: Unsorted or Descending becomes Ascending,
// Ascending becomes Descending, NotYet stays.
void ToggleSortDirection(SortState& sortState, int column);

// Toggles the column's direction, then sorts the table by that column (1 to 7)
// with a stable exchange sort: ascending when the column is then Ascending,
// else descending.
void SortDeviceTable(discovery::DeviceTable& table, SortState& sortState, int column);

// A click on the header of list column `column`: sorts the table by it (1 to
// 7) and shows the table again; a click on column 0 only shows it again. A
// column outside 0 to 7 changes nothing.
void SortOnColumnClick(discovery::DeviceTable& table, SortState& sortState, int column,
                       DeviceListView& list);

// Exchanges two whole records.
void SwapDeviceRecords(discovery::DeviceTable& table, int a, int b);

// The 64-bit key of a MAC text: the eight bytes of ParseMacText, first most significant.
[[nodiscard]] std::uint64_t MacSortKey(const char* macText);

// The key of an address column: the dotted IPv4 text as a host-order number, 0 when invalid.
[[nodiscard]] std::uint32_t Ipv4SortKey(const char* text);

}  // namespace netlaro::devicelist
