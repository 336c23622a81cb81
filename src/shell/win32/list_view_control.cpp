#include "shell/win32/list_view_control.h"

#include <commctrl.h>

#include <array>
#include <vector>

#include "shell/win32/wide_text.h"

namespace netlaro::shell::windows {
namespace {

// Every cell text is shorter: the widest record field holds 32 bytes.
constexpr int kCellBufferSize = 260;

}  // namespace

HWND ListViewControl::Header() const {
  return reinterpret_cast<HWND>(SendMessageW(hwnd_, LVM_GETHEADER, 0, 0));
}

int ListViewControl::RowCount() {
  return static_cast<int>(SendMessageW(hwnd_, LVM_GETITEMCOUNT, 0, 0));
}

std::string ListViewControl::CellText(int row, int column) {
  std::array<char, kCellBufferSize> buffer{};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  SendMessageA(hwnd_, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer.data();
}

void ListViewControl::BeforeChange() {
  if (pauseDepth_ > 0 && !redrawOff_) {
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    redrawOff_ = true;
  }
}

void ListViewControl::EndPause() {
  if (--pauseDepth_ > 0 || !redrawOff_) {
    return;
  }
  redrawOff_ = false;
  SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
  // Nothing was invalidated while redraw was off: the whole list, its header
  // too (redraw off hid it as well), is painted once.
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ListViewControl::InsertRow(int row, std::string_view column0Text) {
  BeforeChange();
  std::string text(column0Text);
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = text.data();
  SendMessageA(hwnd_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void ListViewControl::SetCellText(int row, int column, std::string_view text) {
  BeforeChange();
  std::string copy(text);
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = copy.data();
  SendMessageA(hwnd_, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void ListViewControl::DeleteAllRows() {
  BeforeChange();
  SendMessageW(hwnd_, LVM_DELETEALLITEMS, 0, 0);
}

void ListViewControl::SetFullRowSelectOnly() {
  SendMessageW(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
}

void ListViewControl::AddSingleSelection() {
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  SetWindowLongPtrW(hwnd_, GWL_STYLE, style | LVS_SINGLESEL);
}

void ListViewControl::InsertCenteredColumn(int column, std::string_view utf8Header, int width) {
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

int ListViewControl::ColumnCount() const {
  return static_cast<int>(SendMessageW(Header(), HDM_GETITEMCOUNT, 0, 0));
}

int ListViewControl::ColumnWidth(int column) const {
  return static_cast<int>(SendMessageW(hwnd_, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

void ListViewControl::SetColumnWidth(int column, int width) {
  SendMessageW(hwnd_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
}

int ListViewControl::SelectedRow() const {
  return static_cast<int>(
      SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
}

int AddressFieldControl::Read(DWORD& address) const {
  address = 0;
  return static_cast<int>(
      SendMessageW(hwnd_, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
}

void AddressFieldControl::Clear() {
  SendMessageW(hwnd_, IPM_CLEARADDRESS, 0, 0);
}

bool AddressFieldControl::IsBlank() const {
  return SendMessageW(hwnd_, IPM_ISBLANK, 0, 0) != 0;
}

DWORD AddressFieldControl::Address() const {
  DWORD address = 0;
  SendMessageW(hwnd_, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
  return address;
}

void AddressFieldControl::SetAddress(DWORD address) {
  SendMessageW(hwnd_, IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
}

std::string EditFieldControl::Text() {
  const int length = GetWindowTextLengthA(hwnd_);
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowTextA(hwnd_, buffer.data(), length + 1);
  return buffer.data();
}

void EditFieldControl::SetText(std::string_view text) {
  SetWindowTextA(hwnd_, std::string(text).c_str());
}

void EditFieldControl::SetTextLimit(int characters) {
  SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(characters), 0);
}

std::string EditFieldControl::TypedBytes() const {
  const int length = GetWindowTextLengthW(hwnd_);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), length + 1)));
  std::string bytes;
  for (wchar_t character : text) {
    if (character < 0x80) {
      bytes.push_back(static_cast<char>(character));
      continue;
    }
    std::array<char, 8> converted{};
    BOOL unrepresentable = FALSE;
    // No best fit: an "e" for an accented e would pass the filter as ASCII.
    const int size =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &character, 1, converted.data(),
                            static_cast<int>(converted.size()), nullptr, &unrepresentable);
    if (size <= 0 || unrepresentable) {
      bytes.push_back('\x80');
    } else {
      bytes.append(converted.data(), static_cast<std::size_t>(size));
    }
  }
  return bytes;
}

void EditFieldControl::PutCaretAtEnd() {
  // Both ends past any text the field can hold: the caret goes after the last character.
  SendMessageW(hwnd_, EM_SETSEL, 100, 100);
  SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
}

std::string StaticTextControl::Text() {
  const int length = GetWindowTextLengthW(hwnd_);
  std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd_, buffer.data(), length + 1);
  return WideToUtf8(std::wstring_view(buffer.data(), static_cast<std::size_t>(copied)));
}

void StaticTextControl::SetText(std::string_view utf8) {
  SetWindowTextW(hwnd_, Utf8ToWide(utf8).c_str());
}

}  // namespace netlaro::shell::windows
