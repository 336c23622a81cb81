#include "discovery/hex_number_text.h"

#include <optional>

#include "platform/c_text_characters.h"

namespace netlaro::discovery {

std::uint32_t ReadHexLikeStrtoul32(const char* text) {
  const char* position = text;
  while (platform::IsCWhiteSpace(*position)) {
    ++position;
  }
  bool negative = false;
  if (*position == '+' || *position == '-') {
    negative = *position == '-';
    ++position;
  }
  // The prefix counts only when a digit follows it; otherwise the 0 is the number.
  if (position[0] == '0' && (position[1] == 'x' || position[1] == 'X') &&
      platform::HexDigitValue(position[2])) {
    position += 2;
  }
  // Unsigned arithmetic on 64 bits, so the test for 32 bits cannot wrap.
  std::uint64_t magnitude = 0;
  bool beyond32Bits = false;
  for (std::optional<std::uint32_t> digit = platform::HexDigitValue(*position); digit;
       digit = platform::HexDigitValue(*++position)) {
    magnitude = (magnitude << 4) | *digit;
    if (magnitude > 0xFFFFFFFFu) {
      beyond32Bits = true;
      magnitude = 0xFFFFFFFFu;  // keeps reading the digits without growing
    }
  }
  if (beyond32Bits) {
    return 0xFFFFFFFFu;
  }
  const auto value = static_cast<std::uint32_t>(magnitude);
  return negative ? static_cast<std::uint32_t>(0u - value) : value;
}

}  // namespace netlaro::discovery
