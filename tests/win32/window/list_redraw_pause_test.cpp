// The list view wrapper's redraw pause on a real, shown list view: what it
// leaves for the next paint is read with GetUpdateRect.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "shell/win32/list_view_control.h"

namespace netlaro::testing {
namespace {

using shell::windows::ListViewControl;

class ListRedrawPauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    hwnd_ = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP | WS_VISIBLE | LVS_REPORT, 0, 0, 400,
                            300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hwnd_, nullptr);
    list_.Attach(hwnd_);
    list_.InsertCenteredColumn(0, "No.", 80);
    list_.InsertCenteredColumn(1, "Name", 120);
    for (int row = 0; row < 3; ++row) {
      list_.InsertRow(row, "00" + std::to_string(row + 1));
    }
    Settle();
  }

  void TearDown() override {
    if (hwnd_ != nullptr) {
      DestroyWindow(hwnd_);
    }
  }

  // Paints what is pending, then marks the whole list as painted.
  void Settle() {
    UpdateWindow(hwnd_);
    ValidateRect(hwnd_, nullptr);
  }

  [[nodiscard]] bool PaintPending() const { return GetUpdateRect(hwnd_, nullptr, FALSE) != 0; }

  [[nodiscard]] bool WholeListPending() const {
    RECT pending{};
    RECT client{};
    GetUpdateRect(hwnd_, &pending, FALSE);
    GetClientRect(hwnd_, &client);
    return EqualRect(&pending, &client) != 0;
  }

  HWND hwnd_ = nullptr;
  ListViewControl list_;
};

TEST_F(ListRedrawPauseTest, ChangesRepaintOnceWhenThePauseEnds) {
  {
    const ListViewControl::RedrawPause pause(list_);
    list_.SetCellText(0, 1, "camera");
    list_.InsertRow(3, "004");
    list_.SetCellText(3, 1, "controller");
    EXPECT_FALSE(PaintPending()) << "the list repaints during the pause";
  }
  EXPECT_TRUE(WholeListPending());
  EXPECT_EQ(list_.RowCount(), 4);
  EXPECT_EQ(list_.CellText(0, 1), "camera");
  EXPECT_EQ(list_.CellText(3, 1), "controller");

  // Redraw is back on: a change outside a pause is painted again.
  Settle();
  list_.SetCellText(1, 1, "other");
  EXPECT_TRUE(PaintPending());
}

TEST_F(ListRedrawPauseTest, APauseWithoutChangesLeavesNothingToPaint) {
  {
    const ListViewControl::RedrawPause pause(list_);
    EXPECT_EQ(list_.CellText(0, 0), "001");
  }
  EXPECT_FALSE(PaintPending());
}

TEST_F(ListRedrawPauseTest, OnlyTheOutermostPauseTurnsRedrawBackOn) {
  {
    const ListViewControl::RedrawPause outer(list_);
    {
      const ListViewControl::RedrawPause inner(list_);
      list_.SetCellText(0, 1, "first");
    }
    list_.SetCellText(1, 1, "second");
    list_.DeleteAllRows();
    EXPECT_FALSE(PaintPending()) << "an inner pause turned redraw back on";
  }
  EXPECT_TRUE(WholeListPending());
  EXPECT_EQ(list_.RowCount(), 0);
}

}  // namespace
}  // namespace netlaro::testing
