#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "text/messages.h"

namespace netlaro::cli {

// The command line's errors, warnings and notes: each one line on standard
// error, "netlaro-cli: " and then the text in the user's language.

// `english` in `language`, each "{}" replaced by the next of `values`.
void Say(std::ostream& err, text::UiLanguage language, std::string_view english,
         std::initializer_list<std::string_view> values = {});

// A text already in the user's language: a catalogue message, or one composed
// of several.
void Say(std::ostream& err, std::string_view text);

// The line Say writes, for lines gathered before they are written.
[[nodiscard]] std::string SaidLine(std::string_view text);

}  // namespace netlaro::cli
