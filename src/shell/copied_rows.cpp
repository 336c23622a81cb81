#include "shell/copied_rows.h"

#include "platform/ipv4_address.h"

namespace netlaro::shell {

std::string TabSeparatedLine(std::span<const std::string> cells) {
  std::string line;
  for (const std::string& cell : cells) {
    // Compares positions, not contents, so an empty first cell keeps its column: "" and "A" give a
    // tab, then "A".
    if (&cell != cells.data()) {
      line += '\t';
    }
    for (const char byte : cell) {
      const auto value = static_cast<unsigned char>(byte);
      line += value < 0x20 || value == 0x7F ? ' ' : byte;
    }
  }
  return line;
}

std::optional<std::string> DeviceWebAddress(std::string_view ipText) {
  const std::optional<platform::Ipv4Address> address = platform::ParseDottedIpv4(ipText);
  if (!address) {
    return std::nullopt;
  }
  // Written again from its value: exactly four numbers and three dots.
  return "http://" + platform::IPv4ToText(*address) + "/";
}

}  // namespace netlaro::shell
