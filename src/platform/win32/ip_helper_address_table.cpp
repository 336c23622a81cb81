/*
 * Hands the system's GetIpAddrTable to the shared row reader, which sizes, fetches and copies the
 * table.
 */
#include "platform/win32/ip_helper_address_table.h"

#include "platform/win32/ip_helper_rows.h"

namespace netlaro::platform::windows {

std::optional<std::vector<AddressRow>> IpHelperAddressTable::ReadAddressRows() {
  return windows::ReadAddressRows(GetIpAddrTable);
}

}  // namespace netlaro::platform::windows
