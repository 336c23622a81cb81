/*
 * Reads and writes window texts through the wide or the byte-string functions, with the UTF-8
 * methods converting around the wide ones. Both readers ask for the length first and add one
 * character for the terminator.
 */
#include "shell/win32/control_window.h"

#include <vector>

#include "shell/win32/wide_text.h"

namespace netlaro::shell::windows {

std::wstring ControlWindow::WideText() const {
  const int length = GetWindowTextLengthW(hwnd_);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The reported length may exceed the real one, so the string is cut to the characters copied.
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), length + 1)));
  return text;
}

std::string ControlWindow::Utf8Text() const {
  return WideToUtf8(WideText());
}

void ControlWindow::SetUtf8Text(std::string_view utf8) {
  SetWindowTextW(hwnd_, Utf8ToWide(utf8).c_str());
}

std::string ControlWindow::ByteText() const {
  const int length = GetWindowTextLengthA(hwnd_);
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowTextA(hwnd_, buffer.data(), length + 1);
  return buffer.data();
}

void ControlWindow::SetByteText(std::string_view bytes) {
  // The copy supplies the terminator that a string_view need not have.
  SetWindowTextA(hwnd_, std::string(bytes).c_str());
}

}  // namespace netlaro::shell::windows
