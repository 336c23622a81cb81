#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "devicelist/name_field_exchange.h"
#include "shell/win32/control_window.h"

namespace netlaro::shell::windows {

// A one-line edit field holding a byte text (a device name), written and read
// with the byte-string functions.
class EditFieldControl final : public ControlWindow, public devicelist::NameFieldView {
 public:
  [[nodiscard]] std::string Text() override { return ByteText(); }
  void SetText(std::string_view text) override { SetByteText(text); }
  void SetTextLimit(int characters) override;
  // The text as bytes of the system's code page, for the typing filter: a
  // character that the code page cannot hold reads as the byte 0x80 (which
  // the filter drops) rather than as the "?" the conversion would make of it.
  [[nodiscard]] std::string TypedBytes() const;
  // The characters shown, in UTF-8: unlike Text, loses nothing.
  [[nodiscard]] std::string ShownText() const { return Utf8Text(); }
  [[nodiscard]] bool Editable() const { return IsWindowEnabled(hwnd_) != FALSE; }
  // Caret after the last character, scrolled into view.
  void PutCaretAtEnd();
};

}  // namespace netlaro::shell::windows
