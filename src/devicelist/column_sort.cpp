#include "devicelist/column_sort.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "discovery/mac_text.h"
#include "platform/ipv4_address.h"

namespace netlaro::devicelist {
namespace {

bool IsRecordIndex(const discovery::DeviceTable& table, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < table.records.size();
}

}  // namespace

void ToggleSortDirection(SortState& sortState, int column) {
  if (!IsListColumn(column)) {
    return;
  }
  SortDirection& direction = sortState[static_cast<std::size_t>(column)];
  switch (direction) {
    case SortDirection::Unsorted:
    case SortDirection::Descending:
      direction = SortDirection::Ascending;
      break;
    case SortDirection::Ascending:
      direction = SortDirection::Descending;
      break;
    default:
      // NotYet, before the first search, stays as it is.
      break;
  }
}

void SortDeviceTable(discovery::DeviceTable& table, SortState& sortState, int column) {
  if (!IsListColumn(column)) {
    return;
  }
  const auto compare = kListColumns[static_cast<std::size_t>(column)].compare;
  if (compare == nullptr) {
    return;  // the row number has nothing to sort by
  }
  ToggleSortDirection(sortState, column);
  const bool ascending = sortState[static_cast<std::size_t>(column)] == SortDirection::Ascending;

  const int count = table.count < table.Capacity() ? table.count : table.Capacity();
  // An exchange sort that swaps only strictly misordered neighbours keeps
  // records with equal keys in their order, in either direction.
  for (int pass = 0; pass < count - 1; ++pass) {
    for (int j = 0; j < count - 1; ++j) {
      const int order = compare(table.records[static_cast<std::size_t>(j)],
                                table.records[static_cast<std::size_t>(j + 1)]);
      if (ascending ? order > 0 : order < 0) {
        SwapDeviceRecords(table, j, j + 1);
      }
    }
  }
}

void SortOnColumnClick(discovery::DeviceTable& table, SortState& sortState, int column,
                       DeviceListView& list) {
  if (!IsListColumn(column)) {
    return;
  }
  // Column 0 sorts nothing (SortDeviceTable leaves it alone), but the rows are
  // shown again all the same.
  SortDeviceTable(table, sortState, column);
  RewriteDeviceRows(table, list);
}

void SwapDeviceRecords(discovery::DeviceTable& table, int a, int b) {
  if (!IsRecordIndex(table, a) || !IsRecordIndex(table, b)) {
    return;
  }
  std::swap(table.records[static_cast<std::size_t>(a)], table.records[static_cast<std::size_t>(b)]);
}

std::uint64_t MacSortKey(const char* macText) {
  std::array<std::uint8_t, 8> bytes{};
  discovery::ParseMacText(macText, bytes);
  std::uint64_t key = 0;
  for (const std::uint8_t byte : bytes) {
    key = (key << 8) | byte;
  }
  return key;
}

std::uint32_t Ipv4SortKey(const char* text) {
  if (text == nullptr) {
    return 0;
  }
  return platform::TextToIPv4(text).HostOrder();
}

}  // namespace netlaro::devicelist
