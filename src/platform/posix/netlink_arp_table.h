#pragma once

#include <array>
#include <cstdint>

#include "platform/address_table.h"

namespace netlaro::platform::posix {

// The IPv4 neighbour (ARP) table of the calling thread's network namespace,
// changed through routing netlink. Needs CAP_NET_ADMIN; without it, or on any
// other failure, the change does not happen and nothing is reported.
class NetlinkArpTable final : public ArpTable {
 public:
  // Deletes every IPv4 neighbour entry of the interface that is neither
  // permanent nor a no-ARP entry, as `ip neigh flush dev IF` does.
  void FlushInterface(std::uint32_t ifIndex) override;
  // Writes a permanent entry address -> mac, replacing any entry for address.
  void AddStaticEntry(std::uint32_t ifIndex, Ipv4Address address,
                      const std::array<std::uint8_t, 6>& mac) override;
  // Deletes the entry for address on the interface, as `ip neigh del` does.
  void RemoveEntry(std::uint32_t ifIndex, Ipv4Address address) override;
};

}  // namespace netlaro::platform::posix
