#include "devicelist/editor_fill_hold.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace netlaro::devicelist {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands for the window: a row change fills at once unless a hold keeps it back.
struct FillRecorder {
  EditorFillHold hold;
  std::vector<int> filled;

  void RowChanged(int index) {
    if (!hold.Defer(index)) {
      filled.push_back(index);
    }
  }
  [[nodiscard]] EditorFillHold::Scope Hold() {
    return EditorFillHold::Scope(hold, [this](int index) { filled.push_back(index); });
  }
};

TEST(EditorFillHoldTest, WithoutAHoldEveryChangeFillsAtOnce) {
  FillRecorder window;
  window.RowChanged(3);
  window.RowChanged(-1);
  EXPECT_THAT(window.filled, ElementsAre(3, -1));
}

TEST(EditorFillHoldTest, OnlyTheLastChangeFillsWhenTheHoldEnds) {
  FillRecorder window;
  {
    const auto hold = window.Hold();
    window.RowChanged(0);
    window.RowChanged(254);
    window.RowChanged(-1);  // the clearing fill, last, is the one kept
    EXPECT_THAT(window.filled, IsEmpty());
  }
  EXPECT_THAT(window.filled, ElementsAre(-1));

  // Fills run at once again, and the held one is not run twice.
  window.RowChanged(7);
  EXPECT_THAT(window.filled, ElementsAre(-1, 7));
}

TEST(EditorFillHoldTest, AHoldWithoutChangesFillsNothing) {
  FillRecorder window;
  { const auto hold = window.Hold(); }
  EXPECT_THAT(window.filled, IsEmpty());
}

TEST(EditorFillHoldTest, NestedHoldsFillOnceAtTheOutermostEnd) {
  FillRecorder window;
  {
    const auto outer = window.Hold();
    {
      const auto inner = window.Hold();
      window.RowChanged(1);
    }
    EXPECT_THAT(window.filled, IsEmpty());
    window.RowChanged(2);
  }
  EXPECT_THAT(window.filled, ElementsAre(2));
}

}  // namespace
}  // namespace netlaro::devicelist
