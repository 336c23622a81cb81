#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace netlaro::devicelist {

// Reads a dotted IPv4 text the way the C library's inet_pton does for IPv4:
// exactly four decimal parts of 0 to 255, joined by single dots, no leading
// zero except in a lone "0", and nothing else (no blanks, signs or other
// bases). Gives the address as a number with the first part in the top byte,
// or nothing when the text is not such an address.
[[nodiscard]] std::optional<std::uint32_t> ParseDottedIpv4(std::string_view text);

// The dotted text of an address given with its first part in the top byte:
// four decimal numbers without leading zeros, "%u.%u.%u.%u"; at most 15 characters.
[[nodiscard]] std::string FormatDottedIpv4(std::uint32_t address);

}  // namespace netlaro::devicelist
