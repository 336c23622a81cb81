#pragma once

#include "platform/address_table.h"

namespace netlaro::platform::windows {

// The system's ARP table, changed through IP Helper. The results are not
// looked at: Wine, for one, does not flush and only pretends to add entries.
class IpHelperArpTable final : public ArpTable {
 public:
  // FlushIpNetTable on the interface.
  void FlushInterface(std::uint32_t ifIndex) override;
  // CreateIpNetEntry with a static row.
  void AddStaticEntry(std::uint32_t ifIndex, Ipv4Address address,
                      const std::array<std::uint8_t, 6>& mac) override;
  // DeleteIpNetEntry with the row of the address on the interface.
  void RemoveEntry(std::uint32_t ifIndex, Ipv4Address address) override;
};

}  // namespace netlaro::platform::windows
