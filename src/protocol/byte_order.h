#pragma once

#include <bit>
#include <cstdint>

namespace netlaro::protocol {

constexpr std::uint32_t SwapBytes32(std::uint32_t value) {
  return ((value & 0x000000FFu) << 24) | ((value & 0x0000FF00u) << 8) |
         ((value & 0x00FF0000u) >> 8) | ((value & 0xFF000000u) >> 24);
}

// Between host order (first octet most significant) and network order (first
// octet in the lowest-addressed byte).
constexpr std::uint32_t HostToNetwork32(std::uint32_t hostOrder) {
  return std::endian::native == std::endian::big ? hostOrder : SwapBytes32(hostOrder);
}
constexpr std::uint32_t NetworkToHost32(std::uint32_t networkOrder) {
  return HostToNetwork32(networkOrder);
}

// An IPv4 address a.b.c.d in network byte order.
constexpr std::uint32_t Ipv4NetworkOrder(std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                         std::uint8_t d) {
  return HostToNetwork32((std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) |
                         (std::uint32_t{c} << 8) | std::uint32_t{d});
}

}  // namespace netlaro::protocol
