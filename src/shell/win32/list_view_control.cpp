/*
 * Drives a list view whose texts live in the table cells_, not in the control. Changes arrive
 * through the methods or through byte-string item messages, which ListProc catches before the
 * control sees them; either way the table changes first and ShowChanges then tells the control its
 * row count and the rows to repaint. When the control needs a text it notifies its parent, which
 * must pass the notification to AnswerCellRequest. While pauseDepth_ is not zero, changes gather
 * in the table until the last EndPause shows them together.
 */
#include "shell/win32/list_view_control.h"

#include <commctrl.h>

#include <algorithm>

#include "shell/win32/wide_text.h"

namespace netlaro::shell::windows {
namespace {

// Together with ListProc this number identifies the subclass, so installing and removing must use
// the same one.
constexpr UINT_PTR kCellTableSubclass = 1;

// Copies `text` into a caller's buffer of `capacity` characters, cut to fit and
// always ended; returns the characters copied.
template <typename Character>
int CopyCut(std::basic_string_view<Character> text, Character* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) {
    return 0;
  }
  // One place is kept for the terminator: "printer" in a buffer of 5 is stored as "prin", and 4 is
  // returned.
  const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  std::copy_n(text.data(), copied, buffer);
  buffer[copied] = Character{};
  return static_cast<int>(copied);
}

// A byte text as the list shows it: through the system's code page, as the
// byte-string item messages of a list that keeps its own texts would.
std::wstring BytesToShown(std::string_view bytes) {
  return ToWide(bytes, CP_ACP);
}

std::string ShownToBytes(const wchar_t* shown) {
  return shown == nullptr ? std::string() : FromWide(shown, CP_ACP);
}

// The text an item message carries (LVM_SETITEMTEXTA does not need LVIF_TEXT).
std::string_view TextOf(const LVITEMA& item) {
  // The callback marker is a special pointer value, not an address, so reading through it would
  // fail. Both cases count as empty text.
  if (item.pszText == nullptr || item.pszText == LPSTR_TEXTCALLBACKA) {
    return {};
  }
  return item.pszText;
}

}  // namespace

ListViewControl::~ListViewControl() {
  // The subclass holds this object's address; left installed, it would call into a destroyed
  // object. The handle is null if nothing was attached or the window went first.
  if (hwnd_ != nullptr) {
    RemoveWindowSubclass(hwnd_, &ListViewControl::ListProc, kCellTableSubclass);
  }
}

void ListViewControl::Attach(HWND list) {
  ControlWindow::Attach(list);
  // From here on the window refers to this object by address, so the object must not move while
  // attached.
  SetWindowSubclass(list, &ListViewControl::ListProc, kCellTableSubclass,
                    reinterpret_cast<DWORD_PTR>(this));
}

HWND ListViewControl::Header() const {
  return reinterpret_cast<HWND>(SendMessageW(hwnd_, LVM_GETHEADER, 0, 0));
}

int ListViewControl::RowCount() {
  return cells_.RowCount();
}

std::string ListViewControl::CellText(int row, int column) {
  return cells_.Cell(row, column);
}

void ListViewControl::InsertRow(int row, std::string_view column0Text) {
  (void)cells_.InsertRow(row, column0Text);
  ShowChangesUnlessPaused();
}

void ListViewControl::SetCellText(int row, int column, std::string_view text) {
  // When the table answers false, there is neither a repaint nor a callback.
  if (!cells_.SetCell(row, column, text)) {
    return;
  }
  ShowChangesUnlessPaused();
  // Called even during a pause, when the control may not show the new text yet.
  if (cellTextChanged_) {
    cellTextChanged_(row);
  }
}

void ListViewControl::DeleteAllRows() {
  cells_.Clear();
  ShowChangesUnlessPaused();
}

bool ListViewControl::AnswerCellRequest(const NMHDR& notice, LRESULT& result) const {
  switch (notice.code) {
    case LVN_GETDISPINFOW: {
      const LVITEMW& item = reinterpret_cast<const NMLVDISPINFOW&>(notice).item;
      // The control may ask for other things, such as an image, without supplying a text buffer.
      if ((item.mask & LVIF_TEXT) != 0) {
        const std::wstring shown = BytesToShown(cells_.Cell(item.iItem, item.iSubItem));
        // The buffer belongs to the control, so the text is copied into it and the local string
        // may go.
        CopyCut(std::wstring_view(shown), item.pszText, item.cchTextMax);
      }
      result = 0;
      return true;
    }
    case LVN_GETDISPINFOA: {
      const LVITEMA& item = reinterpret_cast<const NMLVDISPINFOA&>(notice).item;
      if ((item.mask & LVIF_TEXT) != 0) {
        CopyCut(std::string_view(cells_.Cell(item.iItem, item.iSubItem)), item.pszText,
                item.cchTextMax);
      }
      result = 0;
      return true;
    }
    case LVN_ODFINDITEMW: {
      const auto& find = reinterpret_cast<const NMLVFINDITEMW&>(notice);
      const bool byText = (find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) != 0;
      // The table holds bytes, so the wide search text is converted before comparing. Searches by
      // anything but text answer -1, no match.
      result = byText ? cells_.FindRow(ShownToBytes(find.lvfi.psz), find.iStart) : -1;
      return true;
    }
    case LVN_ODFINDITEMA: {
      const auto& find = reinterpret_cast<const NMLVFINDITEMA&>(notice);
      // A null pointer cannot be turned into a text, so it is ruled out before FindRow.
      const bool byText =
          (find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) != 0 && find.lvfi.psz != nullptr;
      result = byText ? cells_.FindRow(find.lvfi.psz, find.iStart) : -1;
      return true;
    }
    default:
      return false;
  }
}

LRESULT CALLBACK ListViewControl::ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR /*subclassId*/, DWORD_PTR self) {
  auto& list = *reinterpret_cast<ListViewControl*>(self);
  LRESULT result = 0;
  // Messages answered here never reach the control, which holds no texts of its own to read or
  // change.
  if (list.AnswerItemMessage(message, wParam, lParam, result)) {
    return result;
  }
  // With the handle cleared, the destructor and ShowChanges leave the dead window alone. The
  // message itself still goes on to the control for its own cleanup.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, &ListViewControl::ListProc, kCellTableSubclass);
    list.hwnd_ = nullptr;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

bool ListViewControl::AnswerItemMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                        LRESULT& result) {
  const int row = static_cast<int>(wParam);
  switch (message) {
    case LVM_GETITEMTEXTA: {
      auto* item = reinterpret_cast<LVITEMA*>(lParam);
      result = item == nullptr ? 0
                               : CopyCut(std::string_view(cells_.Cell(row, item->iSubItem)),
                                         item->pszText, item->cchTextMax);
      return true;
    }
    case LVM_SETITEMTEXTA: {
      const auto* item = reinterpret_cast<const LVITEMA*>(lParam);
      // Row and column come from the sender and are checked against the table first. The answer
      // tells whether the cell exists, not whether its text changed.
      const bool exists = item != nullptr && row >= 0 && row < cells_.RowCount() &&
                          item->iSubItem >= 0 && item->iSubItem < cells_.ColumnCount();
      if (exists) {
        SetCellText(row, item->iSubItem, TextOf(*item));
      }
      result = exists ? TRUE : FALSE;
      return true;
    }
    case LVM_INSERTITEMA: {
      const auto* item = reinterpret_cast<const LVITEMA*>(lParam);
      if (item == nullptr) {
        result = -1;
        return true;
      }
      // The sender gets the table's own answer as the new row's index; an item without LVIF_TEXT
      // starts with an empty first cell.
      result = cells_.InsertRow(item->iItem, (item->mask & LVIF_TEXT) != 0 ? TextOf(*item) : "");
      ShowChangesUnlessPaused();
      return true;
    }
    case LVM_DELETEALLITEMS:
      // ShowChanges sends this same message to empty the control. Without the flag it would be
      // caught here again and turned into another DeleteAllRows, and never reach the control.
      if (clearingList_) {
        return false;  // the list's own handling
      }
      DeleteAllRows();
      result = TRUE;
      return true;
    default:
      return false;
  }
}

void ListViewControl::ShowChangesUnlessPaused() {
  if (pauseDepth_ == 0) {
    ShowChanges();
  }
}

void ListViewControl::ShowChanges() {
  // Before Attach, or after the window is gone, changes are not taken and stay in the table.
  if (hwnd_ == nullptr) {
    return;
  }
  // Taken once, before any message is sent; the steps below then work from this copy, in the order
  // clear, row count, repaint, so that the control knows of a row before it is asked to redraw it.
  const devicelist::ListCellTable::Changes changes = cells_.TakeChanges();
  if (changes.cleared) {
    // The list forgets its selection and focus with its rows, as it would
    // when it kept the rows itself.
    clearingList_ = true;
    SendMessageW(hwnd_, LVM_DELETEALLITEMS, 0, 0);
    clearingList_ = false;
  }
  const int rows = cells_.RowCount();
  if (SendMessageW(hwnd_, LVM_GETITEMCOUNT, 0, 0) != rows) {
    // The flags keep the scroll position and prevent a full repaint, which would flicker when rows
    // are added often.
    SendMessageW(hwnd_, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows),
                 LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  }
  // Changed rows may no longer exist: with rows 3 to 9 marked and six rows left, only 3 to 5 are
  // redrawn. With no rows left, the end is at most -1.
  const int last = std::min(changes.lastRow, rows - 1);
  if (changes.firstRow <= last) {
    // Only the rows in view are painted again, once the window is idle.
    SendMessageW(hwnd_, LVM_REDRAWITEMS, static_cast<WPARAM>(changes.firstRow),
                 static_cast<LPARAM>(last));
  }
}

void ListViewControl::EndPause() {
  // Pauses nest: going from 2 to 1 shows nothing, from 1 to 0 shows everything gathered. Each call
  // must match one earlier pause.
  if (--pauseDepth_ == 0) {
    ShowChanges();
  }
}

int ListViewControl::TextWidth(std::string_view utf8) const {
  // The converted text is a temporary that lives until the whole expression ends, and so through
  // the SendMessage call.
  return static_cast<int>(SendMessageW(hwnd_, LVM_GETSTRINGWIDTHW, 0,
                                       reinterpret_cast<LPARAM>(Utf8ToWide(utf8).c_str())));
}

void ListViewControl::SetFullRowSelectOnly() {
  // A mask of 0 replaces all extended styles, so this must run before AddInfoTips, whose mask
  // touches its own bit alone.
  SendMessageW(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
}

void ListViewControl::AddInfoTips() {
  SendMessageW(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_INFOTIP, LVS_EX_INFOTIP);
}

void ListViewControl::AddSingleSelection() {
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  SetWindowLongPtrW(hwnd_, GWL_STYLE, style | LVS_SINGLESEL);
}

void ListViewControl::InsertCenteredColumn(int column, std::string_view utf8Header, int width) {
  // A local copy, because the column structure wants a writable pointer; it must last until the
  // message returns.
  std::wstring header = Utf8ToWide(utf8Header);
  LVCOLUMNW entry{};
  entry.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  entry.fmt = LVCFMT_CENTER;
  entry.cx = width;
  entry.pszText = header.data();
  entry.iSubItem = column;
  SendMessageW(hwnd_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
               reinterpret_cast<LPARAM>(&entry));
}

int ListViewControl::ColumnWidth(int column) const {
  return static_cast<int>(SendMessageW(hwnd_, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

void ListViewControl::SetColumnWidth(int column, int width) {
  SendMessageW(hwnd_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
}

void ListViewControl::SelectOnly(int row) {
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Index -1 addresses all rows. The mask names the two bits and the state leaves them zero, so
  // selection and focus are cleared everywhere; a negative `row` stops there.
  SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  if (row < 0) {
    return;
  }
  LVITEMW chosen{};
  chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&chosen));
  // FALSE means that a partly visible row is not enough, so the list scrolls until the whole row
  // shows.
  SendMessageW(hwnd_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

int ListViewControl::SelectedRow() const {
  // The search begins after the given index, so -1 includes row 0. The result is -1 when nothing
  // is selected, and the first selected row when there are several.
  return static_cast<int>(
      SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
}

}  // namespace netlaro::shell::windows
