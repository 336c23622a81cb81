#pragma once

#include <cstdint>

namespace netlaro::discovery {

// What a strtoul with a 32-bit unsigned long answers for `text` in base 16:
// leading white space skipped, an optional sign, an optional 0x prefix, then
// hexadecimal digits for as long as they go on. No digit reads 0; a magnitude
// beyond 32 bits reads 0xFFFFFFFF; a negative value is negated modulo 2^32.
// `text` is zero-terminated and not null.
[[nodiscard]] std::uint32_t ReadHexLikeStrtoul32(const char* text);

}  // namespace netlaro::discovery
