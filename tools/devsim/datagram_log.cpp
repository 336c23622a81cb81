/*
 * Turns received bytes into one line of printable ASCII, so that a line feed inside a datagram
 * cannot split its log entry; the length written is that of the raw bytes, before escaping.
 */
#include "datagram_log.h"

namespace netlaro::devsim {

std::string EscapeBytes(std::string_view bytes) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    // Plain char may be signed, so the range test and the shift use an unsigned value: 0xE9
    // becomes \xE9.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      text.push_back(c);
    } else {
      text.append("\\x");
      text.push_back(kHex[byte >> 4]);
      text.push_back(kHex[byte & 0x0F]);
    }
  }
  return text;
}

std::string ReceivedLine(std::int64_t elapsedMs, std::string_view link, std::string_view sender,
                         std::string_view bytes) {
  std::string line = std::to_string(elapsedMs);
  line.push_back(' ');
  line.append(link);
  line.push_back(' ');
  line.append(sender);
  line.push_back(' ');
  line.append(std::to_string(bytes.size()));
  line.push_back(' ');
  line.append(EscapeBytes(bytes));
  line.push_back('\n');
  return line;
}

}  // namespace netlaro::devsim
