#pragma once

// The locale side of the user's language, apart from the system's functions so
// that tests can stand in for them.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace netlaro::platform::windows {

struct LocaleCalls {
  std::function<LCID()> getUserDefaultLcid;
  // GetLocaleInfoA(locale, what, buffer or null, buffer size).
  std::function<int(LCID, LCTYPE, LPSTR, int)> getLocaleInfo;
};

// The English name of the language of the user's default locale, asked the
// way the system is asked: the name's length first (no buffer, size 0), where
// 0 or less gives nothing; then the name into a zero-filled buffer of that
// length plus one, whose result is not looked at, so a failed fetch reads as
// an empty name.
[[nodiscard]] std::optional<std::string> QueryEnglishLanguageName(const LocaleCalls& calls);

}  // namespace netlaro::platform::windows
