#include "discovery/mac_text.h"

#include <algorithm>
#include <cstring>

#include "discovery/hex_number_text.h"

namespace netlaro::discovery {

void ParseMacText(const char* text, std::span<std::uint8_t> output) {
  std::fill(output.begin(), output.end(), std::uint8_t{0});
  if (text == nullptr) {
    return;
  }
  const std::size_t length = std::strlen(text);
  const std::size_t byteCount = std::min<std::size_t>(output.size(), 8);
  // Two digits and a separator per byte; the separator is never looked at, and
  // a number may run on past its group.
  for (std::size_t i = 0; i < byteCount; ++i) {
    const std::size_t position = 3 * i;
    if (position >= length) {
      break;
    }
    output[i] = static_cast<std::uint8_t>(ReadHexLikeStrtoul32(text + position) & 0xFFu);
  }
}

}  // namespace netlaro::discovery
