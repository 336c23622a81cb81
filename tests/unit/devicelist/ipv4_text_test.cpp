/*
 * Checks the conversion between dotted IPv4 text and a 32-bit number in both directions, with case
 * tables from a support header.
 */
#include "devicelist/ipv4_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "support/dotted_ipv4_cases.h"

namespace netlaro::devicelist {
namespace {

TEST(DottedIpv4, ReadsAndWritesFourDecimalParts) {
  for (const testing::DottedIpv4Case& c : testing::kDottedIpv4Cases) {
    SCOPED_TRACE(c.text);
    // Comparing optionals makes a failed parse an ordinary mismatch. The next check formats the
    // same number and must give back the exact text.
    EXPECT_EQ(std::optional<std::uint32_t>(c.address), ParseDottedIpv4(c.text));
    EXPECT_EQ(c.text, FormatDottedIpv4(c.address));
  }
}

TEST(ParseDottedIpv4, RefusesEverythingElse) {
  for (const std::string_view text : testing::kNotDottedIpv4) {
    SCOPED_TRACE(text);
    EXPECT_EQ(std::nullopt, ParseDottedIpv4(text));
  }
  // Stricter than the simulator: a leading zero could be read as octal elsewhere.
  for (const std::string_view text : {"01.2.3.4", "1.2.3.00"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(std::nullopt, ParseDottedIpv4(text));
  }
}

}  // namespace
}  // namespace netlaro::devicelist
