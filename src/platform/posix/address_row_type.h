#pragma once

#include <cstdint>

namespace netlaro::platform::posix {

// The kAddress* flags of one IPv4 address row, from the kernel's flags of the
// address (IFA_F_*) and of its interface (IFF_*): an interface that is down or
// has no carrier makes the address disconnected; an address that is tentative
// or deprecated is transient.
[[nodiscard]] std::uint16_t AddressRowType(unsigned int addressFlags,
                                           unsigned int linkFlags) noexcept;

}  // namespace netlaro::platform::posix
