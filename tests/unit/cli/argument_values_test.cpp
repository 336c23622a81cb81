/*
 * Gives ParseMacArgument texts that must yield the same six bytes and texts that must yield
 * nullopt, with SCOPED_TRACE naming the text in a failure.
 */
#include "cli/options/argument_values.h"

#include <gtest/gtest.h>

#include <optional>

namespace netlaro::cli {
namespace {

TEST(ParseMacArgument, CaseAndSeparatorsDoNotMatter) {
  const MacBytes expected{0x00, 0x1B, 0x2C, 0xAA, 0xBB, 0xCC};
  for (const char* text : {"00:1B:2C:AA:BB:CC", "00-1b-2c-aa-bb-cc", "001B2CAABBCC",
                           "00:1b-2C:aA-Bb:cc", " 00:1B:2C:AA:BB:CC\t", "  001B2CAABBCC "}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(std::optional(expected), ParseMacArgument(text));
  }
  // "0:1B:2C:AA:BB:CC0" has twelve hex digits, so counting digits is not enough: they must sit in
  // pairs.
  for (const char* text :
       {"", "00:1B:2C:AA:BB", "00:1B:2C:AA:BB:CC:DD", "00:1B:2C:AA:BB:CG", "0:1B:2C:AA:BB:CC0",
        "00::1B:2C:AA:BB:CC", "00:1B:2C:AA:BB:CC:", "00 1B 2C AA BB CC", "   "}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(std::nullopt, ParseMacArgument(text));
  }
}

}  // namespace
}  // namespace netlaro::cli
