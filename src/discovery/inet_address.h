#pragma once

#include <cstdint>
#include <string_view>

namespace netlaro::discovery {

// What InetAddr answers for a text that is not an address (and, as with the
// classic function, for "255.255.255.255" itself).
inline constexpr std::uint32_t kInaddrNone = 0xFFFFFFFFu;

// Reads an IPv4 address text the way the classic BSD inet_addr does: one to
// four parts joined by dots, each decimal, octal (leading 0) or hexadecimal
// (leading 0x); with fewer than four parts the last one fills the remaining
// bytes (a.b.c, a.b, a). The text ends at its end, at a zero byte or at white
// space. Answers the address in network byte order, or kInaddrNone.
[[nodiscard]] std::uint32_t InetAddr(std::string_view text);

}  // namespace netlaro::discovery
