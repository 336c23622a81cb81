#pragma once

#include <string>
#include <string_view>

#include "shell/messages.h"

namespace netlaro::cli {

// The command line's own words and notes (the catalogue holds the window's
// messages) in `language`: `english` itself when it has no translation.
// Machine output never goes through here: its keys and values stay English.
[[nodiscard]] std::string Localized(std::string_view english, shell::UiLanguage language);

}  // namespace netlaro::cli
