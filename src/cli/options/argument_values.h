#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace netlaro::cli {

// Values that the arguments and a plan's rows give alike.

using MacBytes = std::array<std::uint8_t, 6>;

// Reads a MAC text: six pairs of hexadecimal digits in either letter case,
// each pair but the last optionally followed by "-" or ":".
[[nodiscard]] std::optional<MacBytes> ParseMacArgument(std::string_view text);

// A name as the name field takes it: ASCII only, at most 8 characters.
[[nodiscard]] bool IsTypableDeviceName(std::string_view name);

}  // namespace netlaro::cli
