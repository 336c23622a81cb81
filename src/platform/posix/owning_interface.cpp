#include "platform/posix/owning_interface.h"

#include <net/if.h>

#include <array>

namespace netlaro::platform::posix {

std::optional<std::string> OwningInterfaceName(AddressTable& addresses, Ipv4Address address) {
  const auto rows = addresses.ReadAddressRows();
  if (!rows) {
    return std::nullopt;
  }
  for (const AddressRow& row : *rows) {
    if (row.address != address) {
      continue;
    }
    std::array<char, IF_NAMESIZE> name{};
    if (::if_indextoname(row.ifIndex, name.data()) == nullptr) {
      return std::nullopt;
    }
    return std::string(name.data());
  }
  return std::nullopt;
}

}  // namespace netlaro::platform::posix
