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

// At larger text scaling a header may need more than its fixed minimum; it
// then becomes the column's minimum, and the preset's width grows to it.
TEST(ColumnMinimums, TheLargerOfTheFixedMinimumAndTheHeadersNeed) {
  const ColumnWidths headers{30, 120, 175, 110, 90, 100, 150, 101};
  const ColumnWidths minimums = ColumnMinimums(headers);
  EXPECT_EQ((ColumnWidths{40, 120, 175, 120, 90, 100, 150, 101}), minimums);
  EXPECT_EQ((ColumnWidths{40, 120, 175, 170, 90, 140, 150, 150}),
            WidthsAtLeast(kLargePreset.columnWidths, minimums));
  EXPECT_EQ(175, WidthAtLeastMinimum(minimums, 2, 20));
  EXPECT_EQ(300, WidthAtLeastMinimum(minimums, 2, 300));
  EXPECT_EQ(5, WidthAtLeastMinimum(minimums, 8, 5));
}

}  // namespace
}  // namespace netlaro::shell
