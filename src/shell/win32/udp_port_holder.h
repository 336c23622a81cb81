#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace netlaro::shell::windows {

// The file name (UTF-8, no folder) of the program that holds a UDP socket on
// `port`, where the system says: it may not name the owner, or not let this
// process look at it.
[[nodiscard]] std::optional<std::string> UdpPortHolderName(std::uint16_t port);

}  // namespace netlaro::shell::windows
