#include "cli/apply/natural_order.h"

#include <gtest/gtest.h>

#include <string_view>

namespace netlaro::cli {
namespace {

TEST(NaturalLess, NumbersInsideNamesCountByValue) {
  struct Case {
    std::string_view before;
    std::string_view after;
  };
  const Case cases[] = {
      {"CAM9", "CAM10"},                                   // the reason for it
      {"CAM2", "CAM10B"},                                  // a number, then more text
      {"CAM", "CAM1"},                                     // a prefix first
      {"A10", "B2"},                                       // text decides before numbers do
      {"CAM1", "CAM01"},                                   // equal values: fewer zeros first
      {"CAM01A", "CAM1B"},                                 // ...but only when nothing else differs
      {"CAM99", "CAMA"},                                   // a digit's byte is below a letter's
      {"R2D9", "R2D10"},                                   // every run counts
      {"CAM00", "CAM1"},                                   // a run of zeros is zero
      {"X18446744073709551616", "X18446744073709551617"},  // beyond any integer type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " < " + std::string(c.after));
    EXPECT_TRUE(NaturalLess(c.before, c.after));
    EXPECT_FALSE(NaturalLess(c.after, c.before));
  }
  EXPECT_FALSE(NaturalLess("CAM10", "CAM10"));
}

}  // namespace
}  // namespace netlaro::cli
