#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "discovery/mac_text.h"

namespace netlaro::discovery {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using MacBytes = std::array<std::uint8_t, 8>;

TEST(ParseMacText, ReadsGroupsOfThreeCharacters) {
  const struct {
    std::string text;
    MacBytes expected;
  } cases[] = {
      {"00:11:22:AA:bb:CC", {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC, 0, 0}},
      {"00-11-22-AA-bb-CC", {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC, 0, 0}},
      {"00.11.22.aa.bb.cc", {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC, 0, 0}},
      // Positions 0 and 3 read beyond 32 bits, 6 and 9 end in 55, 12 on is past the end.
      {"001122334455", {0xFF, 0xFF, 0x55, 0x55, 0, 0, 0, 0}},
      {"00:11:22:33:44:55:66:77:88", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}},
      {"1f02", {0x02, 0x02, 0, 0, 0, 0, 0, 0}},   // 0x1f02 cut to its low byte, then "2"
      {"-1:02", {0xFF, 0x02, 0, 0, 0, 0, 0, 0}},  // a negative number
      {"zz:02", {0x00, 0x02, 0, 0, 0, 0, 0, 0}},  // no digit at the position
      {"00:11", {0x00, 0x11, 0, 0, 0, 0, 0, 0}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MacBytes output;
    // A non-zero fill, so that a byte the parser fails to write shows up as 0xAA instead of
    // passing for a zero.
    output.fill(0xAA);
    ParseMacText(c.text.c_str(), output);
    EXPECT_THAT(output, ElementsAreArray(c.expected));
  }
}

TEST(ParseMacText, NoTextLeavesEveryByteZero) {
  MacBytes output;
  output.fill(0xAA);
  ParseMacText(nullptr, output);
  EXPECT_THAT(output, Each(0));
}

TEST(ParseMacText, FillsOnlyTheGivenBytesAndAtMostEight) {
  std::array<std::uint8_t, 10> buffer;
  buffer.fill(0xEE);
  ParseMacText("01:02:03:04:05:06:07:08:09", std::span(buffer).first(6));
  EXPECT_THAT(buffer, ElementsAre(1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 0xEE, 0xEE));

  // The text has numbers for all ten bytes, but only eight are parsed. The last two must still
  // change from 0xEE to 0, so the whole span is cleared.
  buffer.fill(0xEE);
  ParseMacText("01:02:03:04:05:06:07:08:09:0A", buffer);
  EXPECT_THAT(buffer, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 0, 0));
}

}  // namespace
}  // namespace netlaro::discovery
