/*
 * Converts between byte texts and UTF-16 by calling the system twice, once to measure and once to
 * fill a string of exactly that length.
 */
#include "shell/win32/wide_text.h"

namespace netlaro::shell::windows {

std::wstring ToWide(std::string_view text, UINT codePage) {
  // A length of zero makes the system call fail, so an empty text is answered first.
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  // With an explicit length the count holds no terminator, and the view needs none.
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  if (length <= 0) {
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string FromWide(std::wstring_view wide, UINT codePage) {
  if (wide.empty()) {
    return {};
  }
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) {
    return {};
  }
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

}  // namespace netlaro::shell::windows
