#include "cli/options/argument_values.h"

#include <algorithm>
#include <cstddef>

#include "devicelist/editor_fields.h"

namespace netlaro::cli {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

}  // namespace

std::optional<MacBytes> ParseMacArgument(std::string_view text) {
  // Blanks around the value (a copy from a spreadsheet or a label) are no part of it.
  const std::size_t first = text.find_first_not_of(" \t");
  text = first == std::string_view::npos
             ? std::string_view()
             : text.substr(first, text.find_last_not_of(" \t") - first + 1);
  MacBytes mac{};
  std::size_t position = 0;
  for (std::size_t i = 0; i < mac.size(); ++i) {
    if (i > 0 && position < text.size() && (text[position] == '-' || text[position] == ':')) {
      ++position;
    }
    if (position + 2 > text.size()) {
      return std::nullopt;
    }
    const int high = HexDigit(text[position]);
    const int low = HexDigit(text[position + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    mac[i] = static_cast<std::uint8_t>(high * 16 + low);
    position += 2;
  }
  if (position != text.size()) {
    return std::nullopt;
  }
  return mac;
}

bool IsTypableDeviceName(std::string_view name) {
  return name.size() <= static_cast<std::size_t>(devicelist::kDeviceNameMaxChars) &&
         std::all_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace netlaro::cli
