#pragma once

// The IP Helper side of the address and ARP tables, apart from the system's
// functions so that tests can stand in for them.

#include <iphlpapi.h>
#include <winsock2.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/address_table.h"

namespace netlaro::platform::windows {

// GetIpAddrTable(table or null, size in bytes in and out, sorted).
using GetIpAddrTableCall = std::function<DWORD(PMIB_IPADDRTABLE, PULONG, BOOL)>;

// Reads the IPv4 address table the way the system is asked for it: first its
// size (no buffer, size 0, unsorted), which must answer ERROR_INSUFFICIENT_BUFFER;
// then the table into a buffer of that size, unsorted, which must answer
// NO_ERROR. Anything else gives nothing. Rows are kept in the system's order;
// a row count larger than the buffer holds is cut to the rows it holds.
[[nodiscard]] std::optional<std::vector<AddressRow>> ReadAddressRows(
    const GetIpAddrTableCall& getIpAddrTable);

// The ARP row of a static entry address -> mac on an interface.
[[nodiscard]] MIB_IPNETROW StaticArpRow(std::uint32_t ifIndex, Ipv4Address address,
                                        const std::array<std::uint8_t, 6>& mac);

}  // namespace netlaro::platform::windows
