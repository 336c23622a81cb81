#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/ipv4_address.h"

namespace netlaro::devicelist {

// Something about a listed device that explains why it may be hard to reach.
enum class DeviceMark {
  IpConflict,  // another listed device with a different MAC reports the same address
  HostIp,      // the device reports an address of this PC
  OffSubnet,   // the address lies outside every network of the interface the reply came on
  InvalidIp,   // the address is not a dotted quad
};

// The stable code of a mark, as scripts see it: "ip-conflict", "host-ip",
// "off-subnet", "invalid-ip".
[[nodiscard]] std::string_view MarkCode(DeviceMark mark);

// One IPv4 network: an address and a prefix length 0 to 32.
struct Ipv4Network {
  platform::Ipv4Address address{};
  int prefixLength = 32;
};

// True when `address` lies in `network`.
[[nodiscard]] bool NetworkHolds(const Ipv4Network& network, platform::Ipv4Address address);

// What the marks of one device are worked out from.
struct MarkInput {
  std::string_view ip;   // as the device sent it
  std::string_view mac;  // as the device sent it
  // The networks of the interface the device's reply came on; empty when not
  // known, and then no off-subnet mark is given.
  std::vector<Ipv4Network> replyNetworks;
};

// The marks of every device, in input order, each in the order of DeviceMark.
// `hostAddresses` are every IPv4 address of this PC.
// A device whose address is not a dotted quad gets invalid-ip alone. The same
// MAC with the same address twice (one device heard on two interfaces) is no conflict.
[[nodiscard]] std::vector<std::vector<DeviceMark>> MarkDevices(
    std::span<const MarkInput> devices, std::span<const platform::Ipv4Address> hostAddresses);

}  // namespace netlaro::devicelist
