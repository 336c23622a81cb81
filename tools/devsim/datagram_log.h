#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace netlaro::devsim {

// The bytes with printable ASCII as is and every other byte as \xNN (two
// upper-case hex digits). The backslash is written \x5C, so that the text
// reads back to exactly the bytes.
[[nodiscard]] std::string EscapeBytes(std::string_view bytes);

// One log line for a received datagram, ending in a line feed:
// "<ms> <link> <sender> <length> <escaped bytes>".
[[nodiscard]] std::string ReceivedLine(std::int64_t elapsedMs, std::string_view link,
                                       std::string_view sender, std::string_view bytes);

}  // namespace netlaro::devsim
