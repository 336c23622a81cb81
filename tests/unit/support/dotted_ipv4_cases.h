#pragma once

#include <cstdint>
#include <string_view>

namespace netlaro::testing {

// Addresses and their dotted texts, for every reader of such texts (the
// strict one under either rule for leading zeros, and the classic one) and the
// writer: each must agree both ways.
struct DottedIpv4Case {
  std::uint32_t address;  // first octet in the top byte
  std::string_view text;
};

inline constexpr DottedIpv4Case kDottedIpv4Cases[] = {
    {0x00000000, "0.0.0.0"},
    {0xFFFFFFFF, "255.255.255.255"},  // the longest text, 15 characters
    {0xC0A80009, "192.168.0.9"},      // first part in the top byte, no leading zeros
    {0x0A4D01C8, "10.77.1.200"},
    {0x01000A64, "1.0.10.100"},  // a lone 0 is a part
    {0x0A00FF01, "10.0.255.1"},
};

// Texts that no reader may take for an address.
inline constexpr std::string_view kNotDottedIpv4[] = {
    "",
    "1.2.3",      // too few parts
    "1.2.3.4.5",  // too many
    "1.2.3.4.",   // a trailing dot
    ".1.2.3.4",   // a leading dot
    "1..2.3",     // an empty part
    "256.0.0.1",  // a part above 255
    "1.2.3.1000",
    "1000.1.1.1",
    "1.2.3.99999999999",  // long enough to overflow a careless reader
    "0x1.2.3.4",          // another base
    "1.2.3.-4",           // a sign
    "-1.2.3.4",
    "+1.2.3.4",
    " 1.2.3.4",  // blanks
    "1.2.3.4 ",
    "1.2.3.4x",  // anything after the address
    "a.b.c.d",
    "16909060",  // one number for the whole address
    "1,2,3,4",
    std::string_view("1.2.3.4\0", 8),  // a zero byte inside the text
};

}  // namespace netlaro::testing
