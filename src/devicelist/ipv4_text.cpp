/*
 * Converts between dotted IPv4 text and a 32-bit number whose top byte is the first part. Parsing
 * moves one position through the text and gives up at the first character that does not fit.
 */
#include "devicelist/ipv4_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace netlaro::devicelist {

std::optional<std::uint32_t> ParseDottedIpv4(std::string_view text) {
  constexpr int kParts = 4;
  std::uint32_t address = 0;
  int parts = 0;
  std::size_t position = 0;
  while (parts < kParts) {
    if (parts > 0) {
      if (position >= text.size() || text[position] != '.') {
        return std::nullopt;
      }
      ++position;
    }
    const std::size_t start = position;
    std::uint32_t part = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
      // A zero followed by more digits would be read as octal elsewhere; refuse it.
      if (position > start && part == 0) {
        return std::nullopt;
      }
      part = part * 10 + static_cast<std::uint32_t>(text[position] - '0');
      // Checking after every digit keeps part at 2559 or less, so a long run of digits cannot
      // overflow it.
      if (part > 255) {
        return std::nullopt;
      }
      ++position;
    }
    // No digit was read, as in an empty text or "1..2.3".
    if (position == start) {
      return std::nullopt;
    }
    address = (address << 8) | part;
    ++parts;
  }
  if (position != text.size()) {
    return std::nullopt;
  }
  return address;
}

std::string FormatDottedIpv4(std::uint32_t address) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (shift != 24) {
      text += '.';
    }
    text += std::to_string((address >> shift) & 0xFFu);
  }
  return text;
}

}  // namespace netlaro::devicelist
