#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace netlaro::discovery {

// The text held in a fixed-size field: its bytes up to the first zero byte,
// or the whole field when it has none.
template <std::size_t N>
[[nodiscard]] std::string_view StoredText(const char (&field)[N]) {
  const char* end = std::find(field, field + N, '\0');
  return std::string_view(field, static_cast<std::size_t>(end - field));
}

// Whether `text` fits the field with its terminating zero.
template <std::size_t N>
[[nodiscard]] constexpr bool FitsField(const char (&)[N], std::string_view text) {
  return text.size() < N;
}

// Stores `text` in the field, cut to N - 1 bytes, and zeroes the rest, so the
// field always holds a zero-terminated text.
template <std::size_t N>
void StoreText(char (&field)[N], std::string_view text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.data(), length, field);
  std::fill(field + length, field + N, '\0');
}

}  // namespace netlaro::discovery
