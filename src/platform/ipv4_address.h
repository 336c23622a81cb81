#pragma once

#include <bit>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace netlaro::platform {

// One IPv4 address. It holds the value with the first octet in the top byte
// (host order) and gives network order (first octet in the lowest-addressed
// byte) only to a socket or a system table that asks for it, so the two
// orders never meet as bare numbers. Addresses compare as host-order numbers.
class Ipv4Address {
 public:
  // 0.0.0.0.
  constexpr Ipv4Address() = default;

  [[nodiscard]] static constexpr Ipv4Address FromHostOrder(std::uint32_t value) {
    return Ipv4Address(value);
  }
  [[nodiscard]] static constexpr Ipv4Address FromNetworkOrder(std::uint32_t value) {
    return Ipv4Address(Swapped(value));
  }
  // a.b.c.d.
  [[nodiscard]] static constexpr Ipv4Address FromOctets(std::uint8_t a, std::uint8_t b,
                                                        std::uint8_t c, std::uint8_t d) {
    return Ipv4Address((std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) |
                       (std::uint32_t{c} << 8) | std::uint32_t{d});
  }

  [[nodiscard]] constexpr std::uint32_t HostOrder() const { return hostOrder_; }
  [[nodiscard]] constexpr std::uint32_t NetworkOrder() const { return Swapped(hostOrder_); }
  [[nodiscard]] constexpr std::uint8_t FirstOctet() const {
    return static_cast<std::uint8_t>(hostOrder_ >> 24);
  }
  [[nodiscard]] constexpr bool IsZero() const { return hostOrder_ == 0; }

  friend constexpr auto operator<=>(Ipv4Address, Ipv4Address) = default;

 private:
  explicit constexpr Ipv4Address(std::uint32_t hostOrder) : hostOrder_(hostOrder) {}

  // Host order and network order differ by a byte swap on a little-endian machine only.
  static constexpr std::uint32_t Swapped(std::uint32_t value) {
    if constexpr (std::endian::native == std::endian::big) {
      return value;
    }
    return ((value & 0x000000FFu) << 24) | ((value & 0x0000FF00u) << 8) |
           ((value & 0x00FF0000u) >> 8) | ((value & 0xFF000000u) >> 24);
  }

  std::uint32_t hostOrder_ = 0;
};

// 255.255.255.255: the limited broadcast, and what InetAddr answers for a text
// that is not an address.
inline constexpr Ipv4Address kInaddrNone = Ipv4Address::FromHostOrder(0xFFFFFFFFu);

// The texts of an address: every reader and the one writer. Texts are read
// by two rules that differ on purpose, and each caller keeps its own: strict
// dotted decimal for what a user gives and for what the list, the editor and
// the marks make of a device's text; the classic inet_addr where the Setting
// command takes a device's address by value (its ARP entry, the clash test,
// whether the device answers with what was sent).

// Whether ParseDottedIpv4 takes a part written with leading zeros ("010").
enum class LeadingZeros {
  Refused,  // as the C library's inet_pton: a leading zero could mean octal elsewhere
  Allowed,  // up to three digits a part; only the simulator reads its texts so
};

// Dotted decimal: exactly four decimal parts of 0 to 255 joined by single dots
// and nothing else (no blanks, signs, other bases or zero bytes). With
// LeadingZeros::Refused no part has a leading zero except a lone "0".
// Nothing when the text is not such an address.
[[nodiscard]] std::optional<Ipv4Address> ParseDottedIpv4(
    std::string_view text, LeadingZeros leadingZeros = LeadingZeros::Refused);

// As the classic BSD inet_addr reads an address text: one to four parts joined
// by dots, each decimal, octal (leading 0) or hexadecimal (leading 0x); with
// fewer than four parts the last one fills the remaining bytes (a.b.c, a.b, a).
// The text ends at its end, at a zero byte or at white space. Answers
// kInaddrNone for a text that is not an address (and, as the classic
// function does, for "255.255.255.255" itself).
[[nodiscard]] Ipv4Address InetAddr(std::string_view text);

// A strict dotted text's address (ParseDottedIpv4); 0.0.0.0 when the text is
// not one, so that an address field shows 0.0.0.0 for it.
[[nodiscard]] Ipv4Address TextToIPv4(std::string_view text);

// The dotted text: the four octets from the first, each in decimal without
// leading zeros, "%u.%u.%u.%u"; at most 15 characters, so it fits a 16-byte
// record field.
[[nodiscard]] std::string IPv4ToText(Ipv4Address address);

}  // namespace netlaro::platform
