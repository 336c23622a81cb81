// The device list's control on a real, shown virtual list view in a parent
// window that hands the list's requests to it, as the main window does. What
// the list leaves for its next paint is read with GetUpdateRect.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "shell/win32/list_view_control.h"

namespace netlaro::testing {
namespace {

using shell::windows::ListViewControl;
using ::testing::ElementsAre;

// Drives a ListViewControl over a real owner-data list view and compares two sides: the cells the
// control holds, and the row count, text and pending paint area of the list view itself. The list
// view stores no text, so it asks its parent through WM_NOTIFY, and this procedure passes the
// request to the control whose pointer lies in the window's user data. The fixture stores that
// pointer before it creates the list and starts the tests from three painted rows, "001" to "003".
// Tests then change the rows through the control or by raw messages.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    auto* list = reinterpret_cast<ListViewControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    LRESULT answer = 0;
    if (list != nullptr && list->AnswerCellRequest(*reinterpret_cast<NMHDR*>(lParam), answer)) {
      return answer;
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class ListViewControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW parentClass{};
    parentClass.lpfnWndProc = &ParentProc;
    parentClass.hInstance = GetModuleHandleW(nullptr);
    parentClass.lpszClassName = L"NetlaroListParent";
    RegisterClassW(&parentClass);  // fails harmlessly when a test before registered it
    // Both windows must be visible: a hidden window gathers no update region, so the checks on
    // pending paint would have nothing to read.
    parent_ = CreateWindowExW(0, L"NetlaroListParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 420, 320,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    SetWindowLongPtrW(parent_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&list_));
    hwnd_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL, 0,
                            0, 400, 300, parent_, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hwnd_, nullptr);
    list_.Attach(hwnd_);
    // Only cell writes are expected to report here. The rows inserted below leave changedRows_
    // empty, so a test sees just its own writes.
    list_.OnCellTextChanged([this](int row) { changedRows_.push_back(row); });
    list_.InsertCenteredColumn(0, "No.", 80);
    list_.InsertCenteredColumn(1, "Name", 120);
    for (int row = 0; row < 3; ++row) {
      list_.InsertRow(row, "00" + std::to_string(row + 1));
    }
    Settle();
  }

  // Destroying the parent destroys the list with it. This runs before the fixture's members go, so
  // the pointer in the user data stays valid while messages can arrive.
  void TearDown() override {
    if (parent_ != nullptr) {
      DestroyWindow(parent_);
    }
  }

  // Paints what is pending, then marks the whole list as painted.
  void Settle() {
    UpdateWindow(hwnd_);
    ValidateRect(hwnd_, nullptr);
  }

  // FALSE leaves the background unerased, so asking does not alter what is pending.
  [[nodiscard]] bool PaintPending() const { return GetUpdateRect(hwnd_, nullptr, FALSE) != 0; }

  // Whether the next paint covers the row's whole height.
  [[nodiscard]] bool RowPending(int row) const {
    RECT rowRect{};
    // LVM_GETITEMRECT reads the wanted part of the row from `left`, then overwrites the whole
    // rectangle.
    rowRect.left = LVIR_BOUNDS;
    SendMessageW(hwnd_, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&rowRect));
    RECT pending{};
    // This is the box around the whole update region. With rows 0 and 3 pending it spans rows 1
    // and 2 as well, so a true result does not prove that a row between them was invalidated.
    GetUpdateRect(hwnd_, &pending, FALSE);
    // Wine's list invalidates a row's box two pixels right of its bounds.
    RECT both{};
    return IntersectRect(&both, &pending, &rowRect) != 0 && both.top == rowRect.top &&
           both.bottom == rowRect.bottom;
  }

  // The list view's own count, which lags behind list_.RowCount() during a pause.
  [[nodiscard]] int ShownRowCount() const {
    return static_cast<int>(SendMessageW(hwnd_, LVM_GETITEMCOUNT, 0, 0));
  }

  // A cell as the list paints it: asked of the parent, in wide characters.
  [[nodiscard]] std::wstring ShownCell(int row, int column) const {
    std::array<wchar_t, 64> buffer{};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    SendMessageW(hwnd_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    return buffer.data();
  }

  HWND parent_ = nullptr;
  HWND hwnd_ = nullptr;
  ListViewControl list_{2};
  std::vector<int> changedRows_;
};

TEST_F(ListViewControlTest, ChangesReachTheListOnceWhenThePauseEnds) {
  {
    // The pause ends with this block, so the checks inside see the list before it is told and
    // those below see it after.
    const ListViewControl::RedrawPause pause(list_);
    list_.SetCellText(0, 1, "camera");
    list_.InsertRow(3, "004");
    list_.SetCellText(3, 1, "controller");
    EXPECT_FALSE(PaintPending()) << "the list repaints during the pause";
    EXPECT_EQ(3, ShownRowCount()) << "the list was told of the new row during the pause";
    EXPECT_EQ(4, list_.RowCount());
  }
  EXPECT_EQ(4, ShownRowCount());
  EXPECT_TRUE(RowPending(0));
  EXPECT_TRUE(RowPending(3));
  EXPECT_EQ(L"camera", ShownCell(0, 1));
  EXPECT_EQ(L"controller", ShownCell(3, 1));
  EXPECT_EQ(L"004", ShownCell(3, 0));
  EXPECT_THAT(changedRows_, ElementsAre(0, 3)) << "each written cell reports its row";

  // Outside a pause a change is shown at once.
  Settle();
  list_.SetCellText(1, 1, "other");
  EXPECT_TRUE(RowPending(1));
}

TEST_F(ListViewControlTest, APauseWithoutChangesLeavesNothingToPaint) {
  {
    const ListViewControl::RedrawPause pause(list_);
    EXPECT_EQ(list_.CellText(0, 0), "001");
    // Rows 0 to 2 exist, so this write is dropped: it must neither report a row nor leave anything
    // to paint.
    list_.SetCellText(7, 1, "no such row");
  }
  EXPECT_FALSE(PaintPending());
  EXPECT_TRUE(changedRows_.empty());
}

TEST_F(ListViewControlTest, OnlyTheOutermostPauseTellsTheList) {
  {
    const ListViewControl::RedrawPause outer(list_);
    {
      const ListViewControl::RedrawPause inner(list_);
      list_.InsertRow(3, "004");
    }
    EXPECT_EQ(3, ShownRowCount()) << "an inner pause told the list";
    // The list still counts 3 rows here while the control goes from 4 to 0 to 1. Only the final 1
    // may reach the list, when the outer pause ends.
    list_.DeleteAllRows();
    list_.InsertRow(0, "001");
    EXPECT_FALSE(PaintPending());
  }
  EXPECT_EQ(1, ShownRowCount());
  EXPECT_EQ(L"001", ShownCell(0, 0));
  EXPECT_EQ(L"", ShownCell(0, 1)) << "a row inserted after the clearing starts empty";
}

TEST_F(ListViewControlTest, ClearingTheRowsClearsTheSelection) {
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(hwnd_, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  ASSERT_EQ(1, list_.SelectedRow());

  list_.DeleteAllRows();
  EXPECT_EQ(0, ShownRowCount());
  // As many rows as before, so a selection kept by index would show up again on row 1.
  for (int row = 0; row < 3; ++row) {
    list_.InsertRow(row, "00" + std::to_string(row + 1));
  }
  EXPECT_EQ(-1, list_.SelectedRow()) << "a row of the last search stays selected";
}

// Another program (or a test tool) reads and fills the list with the
// byte-string item messages, as it could any report list.
TEST_F(ListViewControlTest, TheListAnswersTheByteStringItemMessagesFromItsCells) {
  std::string number = "004";
  LVITEMA insert{};
  insert.mask = LVIF_TEXT;
  insert.iItem = 99;  // past the end: appended
  insert.pszText = number.data();
  EXPECT_EQ(3, SendMessageA(hwnd_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  EXPECT_EQ(4, ShownRowCount());

  std::string name = "a-name-longer-than-the-reader-buffer";
  LVITEMA set{};
  set.iSubItem = 1;
  set.pszText = name.data();
  EXPECT_EQ(TRUE, SendMessageA(hwnd_, LVM_SETITEMTEXTA, 3, reinterpret_cast<LPARAM>(&set)));
  // Rows now run from 0 to 3 and columns from 0 to 1, so row 4 and then column 2 are each one past
  // the end. Both writes are refused and report no row.
  EXPECT_EQ(FALSE, SendMessageA(hwnd_, LVM_SETITEMTEXTA, 4, reinterpret_cast<LPARAM>(&set)));
  set.iSubItem = 2;
  EXPECT_EQ(FALSE, SendMessageA(hwnd_, LVM_SETITEMTEXTA, 3, reinterpret_cast<LPARAM>(&set)));
  EXPECT_EQ(name, list_.CellText(3, 1));
  EXPECT_THAT(changedRows_, ElementsAre(3));

  std::array<char, 8> small{};
  LVITEMA get{};
  get.iSubItem = 1;
  get.pszText = small.data();
  get.cchTextMax = static_cast<int>(small.size());
  // Eight bytes hold seven characters and the terminator, which the returned length leaves out.
  EXPECT_EQ(7, SendMessageA(hwnd_, LVM_GETITEMTEXTA, 3, reinterpret_cast<LPARAM>(&get)));
  EXPECT_STREQ("a-name-", small.data()) << "cut to the reader's buffer and ended";
  // The buffer still holds "a-name-" from the read above, so the empty text shows that a failed
  // read clears it.
  EXPECT_EQ(0, SendMessageA(hwnd_, LVM_GETITEMTEXTA, 9, reinterpret_cast<LPARAM>(&get)));
  EXPECT_STREQ("", small.data()) << "a row that does not exist reads as empty";

  EXPECT_EQ(TRUE, SendMessageW(hwnd_, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(0, list_.RowCount());
  EXPECT_EQ(0, ShownRowCount());
}

TEST_F(ListViewControlTest, TypingFindsTheRowWhoseNumberStartsWithTheText) {
  LVFINDINFOW find{};
  find.flags = LVFI_STRING | LVFI_PARTIAL;
  find.psz = L"002";
  // A start of -1 searches from the first row. The list has no text of its own, so the match has
  // to come from the control's cells.
  EXPECT_EQ(1, SendMessageW(hwnd_, LVM_FINDITEMW, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(&find)));
  find.psz = L"9";
  // No match must answer -1 explicitly: the plain 0 that ParentProc returns for unanswered
  // requests would mean row 0.
  EXPECT_EQ(-1, SendMessageW(hwnd_, LVM_FINDITEMW, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(&find)));
}

}  // namespace
}  // namespace netlaro::testing
