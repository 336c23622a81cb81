#include "platform/win32/ip_helper_rows.h"

#include <algorithm>
#include <cstddef>

namespace netlaro::platform::windows {
namespace {

// MIB_IPNET_TYPE_STATIC; the name is missing from some SDK headers.
constexpr DWORD kStaticArpEntry = 4;

}  // namespace

std::optional<std::vector<AddressRow>> ReadAddressRows(const GetIpAddrTableCall& getIpAddrTable) {
  ULONG size = 0;
  if (getIpAddrTable(nullptr, &size, FALSE) != ERROR_INSUFFICIENT_BUFFER) {
    return std::nullopt;
  }
  // A table too small for its own row count cannot be read.
  if (size < offsetof(MIB_IPADDRTABLE, table)) {
    return std::nullopt;
  }
  // Whole MIB_IPADDRTABLE units keep the buffer aligned for the table.
  std::vector<MIB_IPADDRTABLE> buffer((size + sizeof(MIB_IPADDRTABLE) - 1) /
                                      sizeof(MIB_IPADDRTABLE));
  ULONG bufferSize = size;
  if (getIpAddrTable(buffer.data(), &bufferSize, FALSE) != NO_ERROR) {
    return std::nullopt;
  }
  const MIB_IPADDRTABLE& table = buffer.front();
  // Never read past the buffer, whatever count the system wrote.
  const std::size_t rowsInBuffer =
      (size - offsetof(MIB_IPADDRTABLE, table)) / sizeof(MIB_IPADDRROW);
  const std::size_t rowCount = std::min<std::size_t>(table.dwNumEntries, rowsInBuffer);

  std::vector<AddressRow> rows;
  rows.reserve(rowCount);
  for (std::size_t i = 0; i < rowCount; ++i) {
    const MIB_IPADDRROW& row = table.table[i];
    rows.push_back(AddressRow{row.dwIndex, Ipv4Address::FromNetworkOrder(row.dwAddr), row.wType});
  }
  return rows;
}

MIB_IPNETROW StaticArpRow(std::uint32_t ifIndex, Ipv4Address address,
                          const std::array<std::uint8_t, 6>& mac) {
  MIB_IPNETROW row{};
  row.dwIndex = ifIndex;
  row.dwPhysAddrLen = static_cast<DWORD>(mac.size());
  std::copy(mac.begin(), mac.end(), row.bPhysAddr);
  row.dwAddr = address.NetworkOrder();
  row.dwType = kStaticArpEntry;
  return row;
}

}  // namespace netlaro::platform::windows
