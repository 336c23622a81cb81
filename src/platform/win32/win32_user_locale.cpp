/*
 * Hands the two real system calls to QueryEnglishLanguageName, which turns them into the answer
 * returned here.
 */
#include "platform/win32/win32_user_locale.h"

#include "platform/win32/locale_name_query.h"

namespace netlaro::platform::windows {

std::optional<std::string> Win32UserLocale::EnglishLanguageName() {
  return QueryEnglishLanguageName(LocaleCalls{GetUserDefaultLCID, GetLocaleInfoA});
}

}  // namespace netlaro::platform::windows
