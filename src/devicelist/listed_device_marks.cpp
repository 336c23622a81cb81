#include "devicelist/listed_device_marks.h"

#include <algorithm>
#include <cstddef>

#include "discovery/fixed_text.h"
#include "platform/ipv4_address.h"

namespace netlaro::devicelist {

DeviceMarkList MarkListedDevices(const discovery::SearchState& state,
                                 const std::vector<platform::InterfaceAddress>& addresses) {
  std::vector<platform::Ipv4Address> hostAddresses;
  for (const platform::InterfaceAddress& address : addresses) {
    hostAddresses.push_back(address.address);
  }
  std::vector<MarkInput> inputs;
  for (int row = 0; row < state.devices.count; ++row) {
    const discovery::DeviceRecord& record = state.devices.records[static_cast<std::size_t>(row)];
    MarkInput& input = inputs.emplace_back();
    input.ip = discovery::StoredText(record.ip);
    input.mac = discovery::StoredText(record.mac);
    // The networks of the interface whose endpoint took the device's reply.
    const auto replyInterface = std::ranges::find(addresses, record.replyInterfaceAddress,
                                                  &platform::InterfaceAddress::address);
    if (record.replyInterfaceAddress.IsZero() || replyInterface == addresses.end()) {
      continue;
    }
    for (const platform::InterfaceAddress& address : addresses) {
      if (address.ifIndex == replyInterface->ifIndex) {
        input.replyNetworks.push_back(Ipv4Network{address.address, address.prefixLength});
      }
    }
  }
  return MarkDevices(inputs, hostAddresses);
}

}  // namespace netlaro::devicelist
