#include "devicelist/column_sort.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "devicelist/ipv4_text.h"
#include "devicelist/record_field_text.h"
#include "discovery/interface_table.h"

namespace netlaro::devicelist {
namespace {

// Byte order with bytes as unsigned values, a text that ends first being the smaller.
int CompareBytes(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const auto byteA = static_cast<unsigned char>(a[i]);
    const auto byteB = static_cast<unsigned char>(b[i]);
    if (byteA != byteB) {
      return byteA < byteB ? -1 : 1;
    }
  }
  if (a.size() == b.size()) {
    return 0;
  }
  return a.size() < b.size() ? -1 : 1;
}

// Keys of the address and MAC fields, read within the field even if its
// terminating zero were missing.
template <std::size_t N>
std::uint32_t FieldIpv4Key(const char (&field)[N]) {
  return ParseDottedIpv4(RecordFieldText(field)).value_or(0);
}

template <std::size_t N>
std::uint64_t FieldMacKey(const char (&field)[N]) {
  std::array<char, N + 1> terminated{};
  const std::string_view text = RecordFieldText(field);
  text.copy(terminated.data(), text.size());
  return MacSortKey(terminated.data());
}

template <typename Number>
int CompareNumbers(Number a, Number b) {
  if (a == b) {
    return 0;
  }
  return a < b ? -1 : 1;
}

// Negative, zero or positive as record a's key of `column` is below, equal to
// or above record b's. Keys are worked out from the record at every comparison.
int CompareByColumn(const discovery::DeviceRecord& a, const discovery::DeviceRecord& b,
                    int column) {
  switch (column) {
    case 1:
      return CompareBytes(RecordFieldText(a.model), RecordFieldText(b.model));
    case 2:
      return CompareBytes(RecordFieldText(a.deviceName), RecordFieldText(b.deviceName));
    case 3:
      return CompareNumbers(FieldMacKey(a.mac), FieldMacKey(b.mac));
    case 4:
      return CompareBytes(RecordFieldText(a.dhcp), RecordFieldText(b.dhcp));
    case 5:
      return CompareNumbers(FieldIpv4Key(a.ip), FieldIpv4Key(b.ip));
    case 6:
      return CompareNumbers(FieldIpv4Key(a.subnet), FieldIpv4Key(b.subnet));
    case 7:
      return CompareNumbers(FieldIpv4Key(a.gateway), FieldIpv4Key(b.gateway));
    default:
      return 0;
  }
}

bool IsColumn(int column) {
  return column >= 0 && column < kColumnCount;
}

bool IsRecordIndex(const discovery::DeviceTable& table, int index) {
  return index >= 0 && index < table.Capacity();
}

}  // namespace

void ToggleSortDirection(SortState& sortState, int column) {
  if (!IsColumn(column)) {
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
  if (column < 1 || column >= kColumnCount) {
    return;  // column 0 is the row number, which has nothing to sort by
  }
  ToggleSortDirection(sortState, column);
  const bool ascending = sortState[static_cast<std::size_t>(column)] == SortDirection::Ascending;

  const int count = table.count < table.Capacity() ? table.count : table.Capacity();
  // An exchange sort that swaps only strictly misordered neighbours keeps
  // records with equal keys in their order, in either direction.
  for (int pass = 0; pass < count - 1; ++pass) {
    for (int j = 0; j < count - 1; ++j) {
      const int order = CompareByColumn(table.records[static_cast<std::size_t>(j)],
                                        table.records[static_cast<std::size_t>(j + 1)], column);
      if (ascending ? order > 0 : order < 0) {
        SwapDeviceRecords(table, j, j + 1);
      }
    }
  }
}

void SortOnColumnClick(discovery::DeviceTable& table, SortState& sortState, int column,
                       DeviceListView& list) {
  if (!IsColumn(column)) {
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
  return ParseDottedIpv4(text).value_or(0);
}

}  // namespace netlaro::devicelist
