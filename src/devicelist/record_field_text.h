#pragma once

#include <cstddef>
#include <string_view>

namespace netlaro::devicelist {

// The text of a fixed-size record field: up to its first zero byte, and never
// past the field's end.
template <std::size_t N>
[[nodiscard]] std::string_view RecordFieldText(const char (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != '\0') {
    ++length;
  }
  return {field, length};
}

}  // namespace netlaro::devicelist
