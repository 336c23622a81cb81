#pragma once

#include <optional>
#include <vector>

#include "platform/address_table.h"

namespace netlaro::platform::posix {

// The IPv4 address table of the calling thread's network namespace, read
// through routing netlink: every IPv4 address in the kernel's order, with its
// interface's index and the kAddress* flags that the address and its interface
// earn (see AddressRowType). Loopback addresses are listed like any other.
class NetlinkAddressTable final : public AddressTable {
 public:
  [[nodiscard]] std::optional<std::vector<AddressRow>> ReadAddressRows() override;
};

}  // namespace netlaro::platform::posix
