#pragma once

#include <optional>
#include <string>

namespace netlaro::platform {

class UserLocale {
 public:
  virtual ~UserLocale() = default;
  // The English name of the language of the user's default locale ("English",
  // "Japanese", ...), or nothing when the system cannot say.
  [[nodiscard]] virtual std::optional<std::string> EnglishLanguageName() = 0;
};

}  // namespace netlaro::platform
