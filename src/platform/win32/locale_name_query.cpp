#include "platform/win32/locale_name_query.h"

#include <vector>

namespace netlaro::platform::windows {

std::optional<std::string> QueryEnglishLanguageName(const LocaleCalls& calls) {
  const LCID locale = calls.getUserDefaultLcid();
  const int length = calls.getLocaleInfo(locale, LOCALE_SENGLANGUAGE, nullptr, 0);
  if (length <= 0) {
    return std::nullopt;
  }
  const std::size_t bufferSize = static_cast<std::size_t>(length) + 1;
  std::vector<char> name(bufferSize, '\0');
  // The answer is not needed: the buffer holds a name or stays empty.
  (void)calls.getLocaleInfo(locale, LOCALE_SENGLANGUAGE, name.data(), length + 1);
  // The last byte is always zero, so the name ends within the buffer.
  return std::string(name.data());
}

}  // namespace netlaro::platform::windows
