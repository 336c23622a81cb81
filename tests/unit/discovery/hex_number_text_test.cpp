#include "discovery/hex_number_text.h"

#include <gtest/gtest.h>

namespace netlaro::discovery {
namespace {

// What a strtoul with a 32-bit unsigned long answers in base 16.
TEST(ReadHexLikeStrtoul32, GivesTheAnswersOfA32BitStrtoul) {
  const struct {
    const char* text;
    std::uint32_t expected;
  } cases[] = {
      {"00", 0x00},
      {"aB", 0xAB},
      {"11:22", 0x11},          // stops at the first non-digit
      {" \t\n\v\f\r7f", 0x7F},  // leading white space skipped
      {"+1f", 0x1F},
      {"0x1F", 0x1F},  // prefix accepted
      {"0X1f", 0x1F},
      {"0x", 0},  // prefix without digits: the 0 alone
      {"0xg1", 0},
      {"", 0},  // no digit
      {":12", 0},
      {"-", 0},
      {"- 1", 0},          // no white space after the sign
      {"-1", 0xFFFFFFFF},  // negated modulo 2^32
      {"-0x10", 0xFFFFFFF0},
      {"-0", 0},
      {"FFFFFFFF", 0xFFFFFFFF},  // largest 32-bit value
      {"22334455", 0x22334455},
      {"100000000", 0xFFFFFFFF},  // beyond 32 bits
      {"001122334455", 0xFFFFFFFF},
      {"-100000000", 0xFFFFFFFF},      // beyond 32 bits, whatever the sign
      {"000000000000000000ff", 0xFF},  // leading zeros do not count as magnitude
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, ReadHexLikeStrtoul32(c.text));
  }
}

}  // namespace
}  // namespace netlaro::discovery
