#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/address_table.h"

namespace netlaro::platform::posix {

// The name of the network device that holds the IPv4 address (network byte
// order) in the address table, or nothing when no device holds it. The name is
// the device's own, never an address label such as "eth0:1".
[[nodiscard]] std::optional<std::string> OwningInterfaceName(AddressTable& addresses,
                                                             Ipv4Address address);

}  // namespace netlaro::platform::posix
