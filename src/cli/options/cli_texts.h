#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "text/messages.h"

namespace netlaro::cli {

// The command line's own words and notes (the catalogue holds the window's
// messages) in `language`: `english` itself when it has no translation.
// Machine output never goes through here: its keys and values stay English.
[[nodiscard]] std::string Localized(std::string_view english, text::UiLanguage language);

// `english` with each "{}" in turn replaced by the next of `values`, in
// `language`: a translation may put the values where its grammar wants them.
[[nodiscard]] std::string Localized(std::string_view english, text::UiLanguage language,
                                    std::initializer_list<std::string_view> values);

// Each entry of the table of translations, English first, for the tests.
struct CliTextTranslation {
  std::string_view english;
  std::string_view japanese;
};
[[nodiscard]] std::span<const CliTextTranslation> CliTextTranslations();

}  // namespace netlaro::cli
