#pragma once

#include <cstdint>
#include <optional>

namespace netlaro::platform {

// Character classes of the C locale, as the classic text-to-number functions see them.

inline bool IsCWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

inline std::optional<std::uint32_t> HexDigitValue(char c) {
  if (IsDecimalDigit(c)) {
    return static_cast<std::uint32_t>(c - '0');
  }
  if (c >= 'a' && c <= 'f') {
    return static_cast<std::uint32_t>(c - 'a' + 10);
  }
  if (c >= 'A' && c <= 'F') {
    return static_cast<std::uint32_t>(c - 'A' + 10);
  }
  return std::nullopt;
}

}  // namespace netlaro::platform
