#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <exception>
#include <string>
#include <string_view>

#include "platform/settings_file.h"

namespace netlaro::shell::windows {

class Dialog;

// Moves values between a dialog's members and its controls, in one direction.
// A failed check shows its message box, puts the focus on the control and
// makes the whole exchange fail.
class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool fromControls) : dialog_(dialog), fromControls_(fromControls) {}
  [[nodiscard]] bool FromControls() const { return fromControls_; }

  // A byte text (a device's own text, no code page), with the byte-string messages.
  void ByteText(int id, std::string& value);
  // A catalogue text in UTF-8, shown through the wide-char interface.
  void Utf8Text(int id, std::string& value);
  // Refuses what control `id` holds: the framework's own warning box (English,
  // exclamation icon, captioned with the program's name), the focus on the
  // control; answers false for the exchange to fail.
  [[nodiscard]] bool Refuse(int id, std::string_view warning);

 private:
  Dialog& dialog_;
  bool fromControls_;
};

// A modal dialog built from a template of this program's resources. One
// dialog procedure routes messages to the typed handlers below; no exception
// crosses into the window manager (one thrown by a handler ends the modal run
// and is rethrown by RunModal).
class Dialog {
 public:
  // `program`: the running program's file, whose name captions the
  // framework's own boxes.
  Dialog(int templateId, platform::ProgramFile& program)
      : templateId_(templateId), program_(program) {}
  virtual ~Dialog() = default;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Creates the window, disables `owner` meanwhile, runs the dialog's own
  // message loop until EndModal, destroys the window and answers the end code
  // (-1 when the window could not be created).
  INT_PTR RunModal(HWND owner);
  // Asks the modal run to end once the current message is handled.
  void EndModal(INT_PTR code);

  [[nodiscard]] HWND Handle() const { return hwnd_; }
  [[nodiscard]] HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  [[nodiscard]] platform::ProgramFile& Program() const { return program_; }

  // Runs DoDataExchange towards the controls (false) or from them (true).
  bool UpdateData(bool fromControls);

  // A message box owned by this window; texts in UTF-8.
  int ShowMessageBox(std::string_view text, std::string_view caption, UINT flags);

  // A control's rectangle in this window's client coordinates.
  [[nodiscard]] RECT ClientRectOf(HWND control) const;

 protected:
  // After the controls exist, before the first data exchange: where a dialog
  // attaches its control wrappers, so that the exchange always reaches them.
  virtual void OnAttachControls() {}
  // After the first data exchange. True lets the system put the focus on the
  // first control that takes it.
  virtual bool OnInitDialog() { return true; }
  virtual void OnCommand(int notifyCode, int id);
  // The OK command: data exchange from the controls, and the end if it worked.
  virtual void OnOK();
  virtual void OnCancel() { EndModal(IDCANCEL); }
  // True when handled, with `result` as the notification's answer.
  virtual bool OnNotify(const NMHDR&, LRESULT& /*result*/) { return false; }
  virtual bool DoDataExchange(DataExchange&) { return true; }
  // Every queued message for the dialog passes here before the dialog keys
  // are handled; true eats it.
  virtual bool PreTranslateMessage(const MSG&) { return false; }

  // The window messages a dialog may take; each handler that answers a bool
  // says whether it handled the message (else the dialog's own handling runs).
  // The new client size; the dialog's own handling runs as well.
  virtual void OnSize(UINT /*type*/, int /*cx*/, int /*cy*/) {}
  virtual bool OnGetMinMaxInfo(MINMAXINFO&) { return false; }
  // `command`: the system command with its low four bits cleared.
  virtual bool OnSysCommand(UINT /*command*/) { return false; }
  virtual bool OnPaint() { return false; }
  // The window is going; the dialog's own handling runs as well.
  virtual void OnDestroy() {}
  // The icon to drag while minimized; null for the system's.
  virtual HICON OnQueryDragIcon() { return nullptr; }
  // WM_CONTEXTMENU from `window` (this one or a child); `at` in screen
  // coordinates, or {-1, -1} from the keyboard (Shift+F10, the menu key).
  virtual bool OnContextMenu(HWND /*window*/, POINT /*at*/) { return false; }
  // A message of the program's own (WM_APP and above), sent or posted to the window.
  virtual bool OnAppMessage(UINT /*message*/, WPARAM, LPARAM) { return false; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam,
                                     LPARAM lParam) noexcept;
  INT_PTR Route(UINT message, WPARAM wParam, LPARAM lParam);

  int templateId_;
  platform::ProgramFile& program_;
  HWND hwnd_ = nullptr;
  // While a data exchange writes the controls, their notifications are ignored.
  bool exchanging_ = false;
  bool ended_ = false;
  INT_PTR endCode_ = -1;
  std::exception_ptr failure_;
};

}  // namespace netlaro::shell::windows
