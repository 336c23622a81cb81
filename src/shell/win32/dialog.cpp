/*
 * Runs modal dialogs on a modeless window with a message loop of its own. RunModal creates the
 * window, and DialogProc finds the Dialog object behind each message and hands it to Route, which
 * calls the virtual handlers. Handlers end the run through EndModal, which only sets members that
 * the loop tests. An exception from a handler is kept in failure_ until RunModal has cleaned up.
 * DataExchange copies single values, in the direction UpdateData was given.
 */
#include "shell/win32/dialog.h"

#include "shell/version_text.h"
#include "shell/win32/control_window.h"
#include "shell/win32/wide_text.h"

namespace netlaro::shell::windows {

void DataExchange::ByteText(int id, std::string& value) {
  ControlWindow control(dialog_.Item(id));
  if (fromControls_) {
    value = control.ByteText();
  } else {
    control.SetByteText(value);
  }
}

void DataExchange::Utf8Text(int id, std::string& value) {
  ControlWindow control(dialog_.Item(id));
  if (fromControls_) {
    value = control.Utf8Text();
  } else {
    control.SetUtf8Text(value);
  }
}

bool DataExchange::Refuse(int id, std::string_view warning) {
  dialog_.ShowMessageBox(warning, ProgramTitleFromPath(dialog_.Program().Path()),
                         MB_OK | MB_ICONEXCLAMATION);
  SetFocus(dialog_.Item(id));
  return false;
}

INT_PTR Dialog::RunModal(HWND owner) {
  // Reset before the window is created, because OnInitDialog runs inside the creation call and may
  // already call EndModal; the loop is then never entered.
  ended_ = false;
  endCode_ = -1;
  failure_ = nullptr;
  HWND created = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), owner,
                                    &Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
  if (created == nullptr) {
    return -1;
  }
  // An owner that was already disabled is left so at the end, since someone else disabled it.
  const bool disabledOwner = owner != nullptr && IsWindowEnabled(owner);
  if (disabledOwner) {
    EnableWindow(owner, FALSE);
  }
  if (!IsWindowVisible(created)) {
    ShowWindow(created, SW_SHOW);
  }
  MSG message{};
  while (!ended_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // Someone asked the thread to quit: pass it on to the loop outside.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // A failure is -1, which a plain truth test would take for a message.
    if (got == -1) {
      break;
    }
    // The derived dialog looks first, so it can take keys such as Enter or Escape before
    // IsDialogMessage turns them into commands.
    if (PreTranslateMessage(message) || IsDialogMessageW(created, &message)) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (disabledOwner) {
    // Before the window goes, so that the owner, not some other program, is activated.
    EnableWindow(owner, TRUE);
  }
  DestroyWindow(created);
  // Rethrown only now, so that the owner is enabled and the window gone when the caller sees the
  // exception.
  if (failure_) {
    std::rethrow_exception(failure_);
  }
  return endCode_;
}

void Dialog::EndModal(INT_PTR code) {
  ended_ = true;
  endCode_ = code;
  // Wakes the loop, which may be waiting in GetMessage.
  PostMessageW(hwnd_, WM_NULL, 0, 0);
}

bool Dialog::UpdateData(bool fromControls) {
  DataExchange exchange(*this, fromControls);
  // Only the outermost call clears the flag; a nested exchange must not let notifications through
  // while the outer one is still writing.
  const bool outer = !exchanging_;
  exchanging_ = true;
  const bool exchanged = DoDataExchange(exchange);
  if (outer) {
    exchanging_ = false;
  }
  return exchanged;
}

int Dialog::ShowMessageBox(std::string_view text, std::string_view caption, UINT flags) {
  return MessageBoxW(hwnd_, Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(), flags);
}

RECT Dialog::ClientRectOf(HWND control) const {
  RECT rect{};
  GetWindowRect(control, &rect);
  // A RECT is laid out as two POINTs, so both corners are converted in one call.
  MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void Dialog::OnCommand(int, int id) {
  if (id == IDOK) {
    OnOK();
  } else if (id == IDCANCEL) {
    OnCancel();
  }
}

void Dialog::OnOK() {
  if (UpdateData(true)) {
    EndModal(IDOK);
  }
}

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam,
                                    LPARAM lParam) noexcept {
  Dialog* dialog = nullptr;
  if (message == WM_INITDIALOG) {
    dialog = reinterpret_cast<Dialog*>(lParam);
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    // Set before routing, so that Handle and Item work in the handlers that run before
    // CreateDialogParamW returns.
    dialog->hwnd_ = hwnd;
  } else {
    dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  }
  if (dialog == nullptr) {
    return FALSE;  // before WM_INITDIALOG, and after the window let go of its object
  }
  INT_PTR result = FALSE;
  try {
    result = dialog->Route(message, wParam, lParam);
  } catch (...) {
    // The first exception is kept, as later ones may merely follow from it.
    if (!dialog->failure_) {
      dialog->failure_ = std::current_exception();
    }
    dialog->EndModal(-1);
  }
  // WM_NCDESTROY is the window's last message; afterwards neither side may refer to the other.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    dialog->hwnd_ = nullptr;
  }
  return result;
}

INT_PTR Dialog::Route(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnAttachControls();
      UpdateData(false);
      return OnInitDialog() ? TRUE : FALSE;
    case WM_COMMAND:
      // Commands from menus and accelerators have no control handle in lParam and still get
      // through.
      if (exchanging_ && lParam != 0) {
        return TRUE;  // a control's notification about what the exchange wrote
      }
      OnCommand(HIWORD(wParam), LOWORD(wParam));
      return TRUE;
    case WM_NOTIFY: {
      LRESULT answer = 0;
      if (!OnNotify(*reinterpret_cast<const NMHDR*>(lParam), answer)) {
        return FALSE;
      }
      // A dialog procedure's return value only says whether the message was handled; the answer
      // itself travels in this window slot.
      SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, answer);
      return TRUE;
    }
    case WM_SIZE:
      OnSize(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
             static_cast<short>(HIWORD(lParam)));
      return FALSE;
    case WM_GETMINMAXINFO:
      return OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam)) ? TRUE : FALSE;
    case WM_SYSCOMMAND:
      // The system uses the low four bits itself, so they must go before a comparison with SC_
      // values.
      return OnSysCommand(static_cast<UINT>(wParam & 0xFFF0)) ? TRUE : FALSE;
    case WM_PAINT:
      return OnPaint() ? TRUE : FALSE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case WM_QUERYDRAGICON:
      // One of the few messages whose answer a dialog procedure returns directly.
      return reinterpret_cast<INT_PTR>(OnQueryDragIcon());
    case WM_CONTEXTMENU:
      // Screen coordinates can be negative left of or above the primary monitor; through short,
      // 0xFFFF becomes -1 and not 65535.
      return OnContextMenu(
                 reinterpret_cast<HWND>(wParam),
                 POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))})
                 ? TRUE
                 : FALSE;
    default:
      if (message >= WM_APP && message <= 0xBFFF) {
        return OnAppMessage(message, wParam, lParam) ? TRUE : FALSE;
      }
      return FALSE;
  }
}

}  // namespace netlaro::shell::windows
