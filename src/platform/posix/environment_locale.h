#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/user_locale.h"

namespace netlaro::platform::posix {

// Reads one environment variable: its value, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment.
[[nodiscard]] std::optional<std::string> ProcessEnvironment(const std::string& name);

// The user's language from the locale environment: the first non-empty of
// LC_ALL, LC_MESSAGES and LANG, as "language[_territory][.codeset][@modifier]".
// The C and POSIX locales, and no locale at all, are English; a language
// outside the table of common languages gives nothing.
class EnvironmentLocale final : public UserLocale {
 public:
  explicit EnvironmentLocale(EnvironmentLookup lookup = ProcessEnvironment);

  [[nodiscard]] std::optional<std::string> EnglishLanguageName() override;

 private:
  EnvironmentLookup lookup_;
};

}  // namespace netlaro::platform::posix
