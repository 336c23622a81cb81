#include "devicelist/device_marks.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "platform/ipv4_address.h"

namespace netlaro::devicelist {

std::string_view MarkCode(DeviceMark mark) {
  switch (mark) {
    case DeviceMark::IpConflict:
      return "ip-conflict";
    case DeviceMark::HostIp:
      return "host-ip";
    case DeviceMark::OffSubnet:
      return "off-subnet";
    case DeviceMark::InvalidIp:
      return "invalid-ip";
  }
  return "unknown";
}

bool NetworkHolds(const Ipv4Network& network, platform::Ipv4Address address) {
  const int prefix = std::clamp(network.prefixLength, 0, 32);
  // A shift by 32 is undefined, so /0 is its own case.
  const std::uint32_t mask = prefix == 0 ? 0u : ~std::uint32_t{0} << (32 - prefix);
  return (network.address.HostOrder() & mask) == (address.HostOrder() & mask);
}

std::vector<std::vector<DeviceMark>> MarkDevices(
    std::span<const MarkInput> devices, std::span<const platform::Ipv4Address> hostAddresses) {
  std::vector<std::optional<platform::Ipv4Address>> addresses;
  addresses.reserve(devices.size());
  for (const MarkInput& device : devices) {
    addresses.push_back(platform::ParseDottedIpv4(device.ip));
  }

  // The MACs seen at each address: one MAC on two interfaces is one device.
  std::map<platform::Ipv4Address, std::set<std::string_view>> macsAt;
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (addresses[i]) {
      macsAt[*addresses[i]].insert(devices[i].mac);
    }
  }

  std::vector<std::vector<DeviceMark>> marks(devices.size());
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (!addresses[i]) {
      marks[i].push_back(DeviceMark::InvalidIp);
      continue;
    }
    const platform::Ipv4Address address = *addresses[i];
    if (macsAt[address].size() > 1) {
      marks[i].push_back(DeviceMark::IpConflict);
    }
    if (std::ranges::find(hostAddresses, address) != hostAddresses.end()) {
      marks[i].push_back(DeviceMark::HostIp);
    }
    const std::vector<Ipv4Network>& networks = devices[i].replyNetworks;
    if (!networks.empty() && std::ranges::none_of(networks, [address](const Ipv4Network& n) {
          return NetworkHolds(n, address);
        })) {
      marks[i].push_back(DeviceMark::OffSubnet);
    }
  }
  return marks;
}

}  // namespace netlaro::devicelist
