#pragma once

#include "platform/address_table.h"

namespace netlaro::platform::windows {

// The system's IPv4 address table, read through IP Helper's GetIpAddrTable.
class IpHelperAddressTable final : public AddressTable {
 public:
  [[nodiscard]] std::optional<std::vector<AddressRow>> ReadAddressRows() override;
};

}  // namespace netlaro::platform::windows
