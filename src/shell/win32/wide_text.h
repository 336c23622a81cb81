#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace netlaro::shell::windows {

// Where texts of a code page meet the system's wide-char interfaces: the
// catalogue's UTF-8 texts (CP_UTF8), and device byte texts shown through the
// system's code page (CP_ACP). A text the code page cannot read becomes empty.
[[nodiscard]] std::wstring ToWide(std::string_view text, UINT codePage);
[[nodiscard]] std::string FromWide(std::wstring_view wide, UINT codePage);

[[nodiscard]] inline std::wstring Utf8ToWide(std::string_view utf8) {
  return ToWide(utf8, CP_UTF8);
}
[[nodiscard]] inline std::string WideToUtf8(std::wstring_view wide) {
  return FromWide(wide, CP_UTF8);
}

}  // namespace netlaro::shell::windows
