/*
 * Strips a name to ASCII in one pass, with the caller's predicate telling where double-byte
 * characters begin.
 */
#include "devicelist/name_filter.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace netlaro::devicelist {

std::optional<std::string> FilterNameEditText(std::string_view text,
                                              const LeadBytePredicate& isLeadByte) {
  constexpr unsigned char kFirstNonAscii = 0x80;
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // This test must come first: with 0x83 as a lead byte, 0x83 0x41 goes whole, where the ASCII
    // test alone would keep the 'A'.
    if (isLeadByte(byte)) {
      ++i;  // the second byte goes with it, whatever its value
      continue;
    }
    if (byte < kFirstNonAscii) {
      kept.push_back(static_cast<char>(byte));
    }
  }
  if (kept.size() == text.size()) {
    return std::nullopt;
  }
  return kept;
}

}  // namespace netlaro::devicelist
