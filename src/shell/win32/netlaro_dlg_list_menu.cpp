#include "shell/win32/netlaro_dlg.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "devicelist/list_columns.h"
#include "shell/copied_rows.h"
#include "shell/resources/control_ids.h"
#include "shell/win32/wide_text.h"

// The main window's shortcut menu on the device list: copy a row, copy every
// row, open a device's pages in the browser.
namespace netlaro::shell::windows {
namespace {

struct MenuItem {
  UINT id;
  const char* english;
  const char* japanese;
};
constexpr MenuItem kListMenu[] = {
    {IDM_COPY_ROW, "Copy", "コピー"},
    {IDM_COPY_ALL, "Copy all", "すべてコピー"},
    {IDM_OPEN_IN_BROWSER, "Open in browser", "ブラウザーで開く"},
};

// Another program (a clipboard manager, a remote desktop) may hold the
// clipboard for a moment: try again briefly before giving up.
bool OpenClipboardWhenFree(HWND owner) {
  constexpr int kTries = 20;
  constexpr DWORD kPauseMs = 10;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (OpenClipboard(owner) != FALSE) {
      return true;
    }
    Sleep(kPauseMs);
  }
  return false;
}

// Puts Unicode text on the clipboard; false when the clipboard stays busy.
bool PutOnClipboard(HWND owner, const std::wstring& text) {
  if (!OpenClipboardWhenFree(owner)) {
    return false;
  }
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  bool put = false;
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* target = GlobalLock(memory)) {
      std::memcpy(target, text.c_str(), bytes);
      GlobalUnlock(memory);
      put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    if (!put) {
      GlobalFree(memory);  // the clipboard owns it only once it took it
    }
  }
  CloseClipboard();
  return put;
}

}  // namespace

bool CNetlaroDlg::OnContextMenu(HWND window, POINT at) {
  if (window != list_.Handle()) {
    return false;
  }
  const int selected = list_.SelectedRow();
  if (at.x == -1 && at.y == -1) {
    // From the keyboard: beside the selected row, else at the list's corner.
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    if (selected < 0 || SendMessageW(list_.Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(selected),
                                     reinterpret_cast<LPARAM>(&row)) == FALSE) {
      row = RECT{};
    }
    at = POINT{row.left + ScaledPixels(8), row.bottom};
    ClientToScreen(list_.Handle(), &at);
  }
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) {
    return true;
  }
  for (const MenuItem& item : kListMenu) {
    const bool enabled = item.id == IDM_COPY_ALL          ? list_.RowCount() > 0
                         : item.id == IDM_OPEN_IN_BROWSER ? SelectedWebAddress().has_value()
                                                          : selected >= 0;
    AppendMenuW(menu, static_cast<UINT>(MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED)), item.id,
                Utf8ToWide(language_ == text::kJapanese ? item.japanese : item.english).c_str());
  }
  // The chosen item arrives as a WM_COMMAND, as the keyboard's Ctrl+C does.
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(),
                 nullptr);
  DestroyMenu(menu);
  return true;
}

void CNetlaroDlg::CopyRows(bool all) {
  std::wstring text;
  std::vector<std::string> cells(devicelist::kColumnCount);
  if (all) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
      cells[column] = text::GetMessageText(devicelist::kListColumns[column].header, language_);
    }
    text += Utf8ToWide(TabSeparatedLine(cells)) + L"\r\n";
  }
  const int selected = list_.SelectedRow();
  for (int row = all ? 0 : selected; row >= 0 && row < list_.RowCount(); ++row) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
      cells[column] = list_.CellText(row, static_cast<int>(column));
    }
    // Cells are byte texts: decoded as the list shows them.
    text += ToWide(TabSeparatedLine(cells), CP_ACP) + L"\r\n";
    if (!all) {
      break;
    }
  }
  if (!text.empty() && !PutOnClipboard(Handle(), text)) {
    MessageBeep(MB_ICONWARNING);  // nothing was copied: say so rather than fail unseen
  }
}

std::optional<std::string> CNetlaroDlg::SelectedWebAddress() {
  const int selected = list_.SelectedRow();
  if (selected < 0) {
    return std::nullopt;
  }
  return DeviceWebAddress(list_.CellText(selected, devicelist::kIpColumn));
}

void CNetlaroDlg::OpenSelectedInBrowser() {
  if (const std::optional<std::string> address = SelectedWebAddress()) {
    ShellExecuteW(Handle(), L"open", Utf8ToWide(*address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
}

}  // namespace netlaro::shell::windows
