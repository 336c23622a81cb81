#pragma once

#include <string>
#include <string_view>

namespace netlaro::shell::windows {

// The one place where the catalogue's UTF-8 texts meet the system's wide-char
// interfaces. Device texts never come here: they stay byte texts.
[[nodiscard]] std::wstring Utf8ToWide(std::string_view utf8);
[[nodiscard]] std::string WideToUtf8(std::wstring_view wide);

}  // namespace netlaro::shell::windows
