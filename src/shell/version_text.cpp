#include "shell/version_text.h"

#include <array>
#include <cstdio>
#include <limits>

#include "platform/c_text_characters.h"

namespace netlaro::shell {
namespace {

// A piece read as C's atoi reads it; values beyond int are held at its bounds,
// where atoi's result would be undefined.
int ReadPiece(std::string_view piece) {
  std::size_t at = 0;
  while (at < piece.size() && platform::IsCWhiteSpace(piece[at])) {
    ++at;
  }
  bool negative = false;
  if (at < piece.size() && (piece[at] == '+' || piece[at] == '-')) {
    negative = piece[at] == '-';
    ++at;
  }
  long long value = 0;
  for (; at < piece.size() && platform::IsDecimalDigit(piece[at]); ++at) {
    value = value * 10 + (piece[at] - '0');
    if (value > std::numeric_limits<int>::max()) {
      return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::string VersionTextFromProductVersion(std::string_view productVersion) {
  std::array<int, 3> numbers{};
  std::size_t found = 0;
  std::size_t at = 0;
  while (found < numbers.size()) {
    while (at < productVersion.size() && productVersion[at] == '.') {
      ++at;
    }
    if (at == productVersion.size()) {
      break;
    }
    const std::size_t end = productVersion.find('.', at);
    const std::size_t stop = end == std::string_view::npos ? productVersion.size() : end;
    // Reading stops at the first character that is no digit, so "2.5b.7" gives 2, 5 and 7.
    numbers[found++] = ReadPiece(productVersion.substr(at, stop - at));
    at = stop;
  }
  return "Version " + std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
         std::to_string(numbers[2]);
}

std::string StringValuePath(std::uint16_t language, std::uint16_t codePage, std::string_view name) {
  // Eight hexadecimal digits and the terminator; two 16-bit values never need more.
  std::array<char, 9> key{};
  std::snprintf(key.data(), key.size(), "%08lx",
                static_cast<unsigned long>(language) * 65536UL + codePage);
  return std::string("\\StringFileInfo\\") + key.data() + "\\" + std::string(name);
}

std::string ProgramTitleFromPath(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/:");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A dot in first place starts the name rather than an extension, so ".netlaro" stays whole;
  // "a.b.exe" loses only ".exe".
  if (dot != std::string_view::npos && dot > 0) {
    name = name.substr(0, dot);
  }
  return std::string(name);
}

}  // namespace netlaro::shell
