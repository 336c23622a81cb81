#include "shell/win32/edit_field_control.h"

#include <array>

namespace netlaro::shell::windows {

void EditFieldControl::SetTextLimit(int characters) {
  SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(characters), 0);
}

std::string EditFieldControl::TypedBytes() const {
  std::string bytes;
  for (wchar_t character : WideText()) {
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

}  // namespace netlaro::shell::windows
