#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace netlaro::shell::windows {

// A window this program drives through its handle: what every control
// wrapper shares. Texts are read and written either as wide characters (the
// catalogue's UTF-8 texts) or with the byte-string functions (device texts,
// through the system's code page).
class ControlWindow {
 public:
  ControlWindow() = default;
  explicit ControlWindow(HWND hwnd) : hwnd_(hwnd) {}

  void Attach(HWND hwnd) { hwnd_ = hwnd; }
  [[nodiscard]] HWND Handle() const { return hwnd_; }

  [[nodiscard]] std::wstring WideText() const;
  [[nodiscard]] std::string Utf8Text() const;
  void SetUtf8Text(std::string_view utf8);
  [[nodiscard]] std::string ByteText() const;
  void SetByteText(std::string_view bytes);

 protected:
  HWND hwnd_ = nullptr;
};

}  // namespace netlaro::shell::windows
