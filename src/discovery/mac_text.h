#pragma once

#include <cstdint>
#include <span>

namespace netlaro::discovery {

// Reads a MAC text as groups of three characters: byte i is what a 32-bit
// strtoul reads in base 16 at character 3 * i, cut to its low 8 bits; a
// position at or past the end gives 0. No text (a null pointer) leaves every
// byte 0. Fills min(output.size(), 8) bytes; the rest of output is zeroed.
void ParseMacText(const char* text, std::span<std::uint8_t> output);

}  // namespace netlaro::discovery
