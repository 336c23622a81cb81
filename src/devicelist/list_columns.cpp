#include "devicelist/list_columns.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "devicelist/column_sort.h"
#include "devicelist/gateway_text.h"
#include "discovery/fixed_text.h"
#include "platform/ipv4_address.h"

namespace netlaro::devicelist {
namespace {

using discovery::DeviceRecord;

// Cell texts.

std::string RowNumberText(const DeviceRecord&, int row) {
  std::array<char, 16> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%03d", row + 1);
  return buffer.data();
}

// A field's text as the device sent it.
template <auto Field>
std::string FieldText(const DeviceRecord& record, int) {
  return std::string(discovery::StoredText(record.*Field));
}

std::string MacText(const DeviceRecord& record, int) {
  std::string shown(discovery::StoredText(record.mac));
  std::replace(shown.begin(), shown.end(), '-', ':');
  return shown;
}

std::string GatewayText(const DeviceRecord& record, int) {
  return std::string(ShownGatewayText(discovery::StoredText(record.gateway)));
}

// Sort comparisons. Keys are worked out from the record at every comparison,
// and read within the field even if its terminating zero were missing.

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

template <typename Number>
int CompareNumbers(Number a, Number b) {
  if (a == b) {
    return 0;
  }
  return a < b ? -1 : 1;
}

template <std::size_t N>
platform::Ipv4Address FieldIpv4Key(const char (&field)[N]) {
  return platform::TextToIPv4(discovery::StoredText(field));
}

template <std::size_t N>
std::uint64_t FieldMacKey(const char (&field)[N]) {
  std::array<char, N + 1> terminated{};
  const std::string_view text = discovery::StoredText(field);
  text.copy(terminated.data(), text.size());
  return MacSortKey(terminated.data());
}

// Texts compare byte by byte; addresses and MACs by their value.
template <auto Field>
int CompareTexts(const DeviceRecord& a, const DeviceRecord& b) {
  return CompareBytes(discovery::StoredText(a.*Field), discovery::StoredText(b.*Field));
}

template <auto Field>
int CompareAddresses(const DeviceRecord& a, const DeviceRecord& b) {
  return CompareNumbers(FieldIpv4Key(a.*Field), FieldIpv4Key(b.*Field));
}

int CompareMacs(const DeviceRecord& a, const DeviceRecord& b) {
  return CompareNumbers(FieldMacKey(a.mac), FieldMacKey(b.mac));
}

}  // namespace

// Each row: header, minimum width, cell text, sort, refresh step.
// A blank gateway is the highest address, so it sorts last ascending.
constexpr std::array<ListColumn, kColumnCount> kListColumns{{
    {text::kMsgColumnNumber, 40, RowNumberText, nullptr, 0},
    {text::kMsgColumnModel, 80, FieldText<&DeviceRecord::model>, CompareTexts<&DeviceRecord::model>,
     1},
    {text::kMsgColumnDeviceName, 80, FieldText<&DeviceRecord::deviceName>,
     CompareTexts<&DeviceRecord::deviceName>, 2},
    {text::kMsgColumnMac, 120, MacText, CompareMacs, 5},
    {text::kMsgColumnDhcp, 60, FieldText<&DeviceRecord::dhcp>, CompareTexts<&DeviceRecord::dhcp>,
     7},
    {text::kMsgColumnIp, 100, FieldText<&DeviceRecord::ip>, CompareAddresses<&DeviceRecord::ip>, 3},
    {text::kMsgColumnSubnet, 100, FieldText<&DeviceRecord::subnet>,
     CompareAddresses<&DeviceRecord::subnet>, 4},
    {text::kMsgColumnGateway, 100, GatewayText, CompareAddresses<&DeviceRecord::gateway>, 6},
}};

namespace {

constexpr std::array<int, kColumnCount> RefreshOrder() {
  std::array<int, kColumnCount> order{};
  order.fill(-1);
  for (int column = 0; column < kColumnCount; ++column) {
    order[static_cast<std::size_t>(kListColumns[static_cast<std::size_t>(column)].refreshStep)] =
        column;
  }
  return order;
}

constexpr bool IsPermutation(const std::array<int, kColumnCount>& order) {
  return std::ranges::all_of(order, IsListColumn) && std::ranges::all_of(order, [&](int column) {
           return std::ranges::count(order, column) == 1;
         });
}

static_assert(IsPermutation(RefreshOrder()), "every column is refreshed exactly once");
// A new row is inserted with its row number, before any other cell is written.
static_assert(RefreshOrder()[0] == kRowNumberColumn);
static_assert(kListColumns[kMacColumn].header == text::kMsgColumnMac);
static_assert(kListColumns[kIpColumn].header == text::kMsgColumnIp);

}  // namespace

constexpr std::array<int, kColumnCount> kRefreshColumnOrder = RefreshOrder();

}  // namespace netlaro::devicelist
