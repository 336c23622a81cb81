/*
 * Converts between dotted IPv4 text and host-order 32-bit values, and builds masks in the same
 * order, so that the results combine with plain bit operations.
 */
#include "ipv4_text.h"

namespace netlaro::devsim {

std::optional<std::uint32_t> ParseIpv4Text(std::string_view text) {
  std::uint32_t value = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (text.empty() || text.front() != '.') {
        return std::nullopt;
      }
      text.remove_prefix(1);
    }
    std::uint32_t number = 0;
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
      number = number * 10 + static_cast<std::uint32_t>(text[digits] - '0');
      // The fourth digit is refused at once, so number cannot overflow. Leading zeros stay
      // decimal: "010" is 10.
      if (++digits > 3) {
        return std::nullopt;
      }
    }
    if (digits == 0 || number > 255) {
      return std::nullopt;
    }
    text.remove_prefix(digits);
    value = (value << 8) | number;
  }
  if (!text.empty()) {
    return std::nullopt;
  }
  return value;
}

std::string Ipv4Text(std::uint32_t hostOrder) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (shift != 24) {
      text.push_back('.');
    }
    text.append(std::to_string((hostOrder >> shift) & 0xFFu));
  }
  return text;
}

std::uint32_t PrefixMask(unsigned prefixLength) {
  if (prefixLength == 0) {
    // Taken apart because the shift below would be by 32, which is undefined for a 32-bit value.
    return 0;
  }
  if (prefixLength >= 32) {
    return 0xFFFFFFFFu;
  }
  // For 24: 1 << 8 is 0x100, less one 0xFF, inverted 0xFFFFFF00.
  return ~((std::uint32_t{1} << (32 - prefixLength)) - 1);
}

}  // namespace netlaro::devsim
