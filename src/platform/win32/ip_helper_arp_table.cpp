#include "platform/win32/ip_helper_arp_table.h"

#include "platform/win32/ip_helper_rows.h"

namespace netlaro::platform::windows {

void IpHelperArpTable::FlushInterface(std::uint32_t ifIndex) {
  FlushIpNetTable(ifIndex);
}

void IpHelperArpTable::AddStaticEntry(std::uint32_t ifIndex, Ipv4Address address,
                                      const std::array<std::uint8_t, 6>& mac) {
  MIB_IPNETROW row = StaticArpRow(ifIndex, address, mac);
  CreateIpNetEntry(&row);
}

void IpHelperArpTable::RemoveEntry(std::uint32_t ifIndex, Ipv4Address address) {
  // Only the index and the address identify the row to delete.
  MIB_IPNETROW row = StaticArpRow(ifIndex, address, {});
  DeleteIpNetEntry(&row);
}

}  // namespace netlaro::platform::windows
