#include "shell/size_preset.h"

#include <gtest/gtest.h>

namespace netlaro::shell {
namespace {

TEST(ChooseSizePreset, BoundariesOfTheCloseButtonsBottomEdgePlusTwenty) {
  struct Case {
    int b;  // the Close button's bottom edge plus 20
    SizePreset expected;
  };
  const Case cases[] = {
      {-100, kSmallPreset}, {389, kSmallPreset}, {479, kSmallPreset},  {480, kMediumPreset},
      {599, kMediumPreset}, {600, kLargePreset}, {5000, kLargePreset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.b);
    EXPECT_EQ(c.expected, ChooseSizePreset(c.b - 20));
  }
}

TEST(ChooseSizePreset, EachPresetsSizeAndColumnWidths) {
  EXPECT_EQ((SizePreset{960, 480, {40, 80, 80, 120, 60, 100, 100, 100}}), ChooseSizePreset(0));
  EXPECT_EQ((SizePreset{1120, 600, {40, 90, 100, 140, 60, 110, 110, 140}}), ChooseSizePreset(500));
  EXPECT_EQ((SizePreset{1280, 720, {40, 100, 110, 170, 60, 140, 140, 150}}), ChooseSizePreset(600));
}

TEST(WidthAtLeastMinimum, KeepsTheSmallestPresetsWidthsWhateverPresetIsInUse) {
  struct Case {
    int column;
    int width;
    int expected;
  };
  const Case cases[] = {
      {3, 90, 120},   // widened to the minimum
      {3, 200, 200},  // wide enough already
      {3, 130, 130},  // narrower than preset 3's 170, but preset 1's 120 is the minimum
      {0, 0, 40},    {7, 99, 100}, {4, 60, 60}, {-1, 5, 5},  // not a column: left as it is
      {8, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << " " << c.width);
    EXPECT_EQ(c.expected, WidthAtLeastMinimum(c.column, c.width));
  }
}

}  // namespace
}  // namespace netlaro::shell
