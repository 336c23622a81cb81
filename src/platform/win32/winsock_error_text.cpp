/*
 * Turns an error number into text in three steps: the system's wide message, a trim of its end,
 * then a conversion to UTF-8. A missing message, an empty one or a failed size query gives the
 * fallback instead.
 */
#include "platform/win32/winsock_error_text.h"

#include <windows.h>

#include <memory>
#include <string_view>

namespace netlaro::platform::windows {
namespace {

struct LocalFreeDeleter {
  void operator()(wchar_t* text) const { LocalFree(text); }
};

}  // namespace

std::string WinsockErrorText(int error) {
  const std::string fallback = "error " + std::to_string(error);
  wchar_t* allocated = nullptr;
  // The wide form: the ANSI one would answer the code page's bytes, which a
  // JSON report cannot carry as they are.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&allocated), 0, nullptr);
  // FORMAT_MESSAGE_ALLOCATE_BUFFER leaves the buffer to the caller, so it is owned before the
  // first return and freed on every path.
  const std::unique_ptr<wchar_t, LocalFreeDeleter> owned(allocated);
  if (length == 0 || allocated == nullptr) {
    return fallback;
  }
  std::wstring_view wide(allocated, length);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ')) {
    wide.remove_suffix(1);
  }
  if (wide.empty()) {
    return fallback;
  }
  const int wideLength = static_cast<int>(wide.size());
  // This call only measures. With an explicit length no terminating zero is counted, so size is
  // exactly the text's bytes.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (size <= 0) {
    return fallback;
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace netlaro::platform::windows
