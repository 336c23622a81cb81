#pragma once

#include "platform/user_locale.h"

namespace netlaro::platform::windows {

// The user's language from GetUserDefaultLCID and GetLocaleInfoA.
class Win32UserLocale final : public UserLocale {
 public:
  [[nodiscard]] std::optional<std::string> EnglishLanguageName() override;
};

}  // namespace netlaro::platform::windows
