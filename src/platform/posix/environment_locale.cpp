/*
 * Derives the English name of the user's language from the locale variables. EnglishLanguageName
 * asks MessagesLocale for the governing locale string, cuts it down to its language code and looks
 * that up in a fixed table. The variables are read through the injected lookup on every call, so
 * nothing is remembered between calls.
 */
#include "platform/posix/environment_locale.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace netlaro::platform::posix {
namespace {

struct LanguageName {
  std::string_view code;  // ISO 639-1, lower case
  std::string_view englishName;
};

// Codes must be lower case here because the wanted code is lowered before the comparison. Both nb
// and no give Norwegian.
constexpr std::array kLanguageNames = {
    LanguageName{"ar", "Arabic"},     LanguageName{"bg", "Bulgarian"},
    LanguageName{"ca", "Catalan"},    LanguageName{"cs", "Czech"},
    LanguageName{"da", "Danish"},     LanguageName{"de", "German"},
    LanguageName{"el", "Greek"},      LanguageName{"en", "English"},
    LanguageName{"es", "Spanish"},    LanguageName{"et", "Estonian"},
    LanguageName{"fi", "Finnish"},    LanguageName{"fr", "French"},
    LanguageName{"he", "Hebrew"},     LanguageName{"hi", "Hindi"},
    LanguageName{"hr", "Croatian"},   LanguageName{"hu", "Hungarian"},
    LanguageName{"id", "Indonesian"}, LanguageName{"it", "Italian"},
    LanguageName{"ja", "Japanese"},   LanguageName{"ko", "Korean"},
    LanguageName{"lt", "Lithuanian"}, LanguageName{"lv", "Latvian"},
    LanguageName{"ms", "Malay"},      LanguageName{"nb", "Norwegian"},
    LanguageName{"nl", "Dutch"},      LanguageName{"no", "Norwegian"},
    LanguageName{"pl", "Polish"},     LanguageName{"pt", "Portuguese"},
    LanguageName{"ro", "Romanian"},   LanguageName{"ru", "Russian"},
    LanguageName{"sk", "Slovak"},     LanguageName{"sl", "Slovenian"},
    LanguageName{"sr", "Serbian"},    LanguageName{"sv", "Swedish"},
    LanguageName{"th", "Thai"},       LanguageName{"tr", "Turkish"},
    LanguageName{"uk", "Ukrainian"},  LanguageName{"vi", "Vietnamese"},
    LanguageName{"zh", "Chinese"},
};

// The locale that names the language of messages, as setlocale() would pick it.
std::string MessagesLocale(const EnvironmentLookup& lookup) {
  // The order is the precedence; a variable set to an empty string is passed over like an unset
  // one.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::optional<std::string> value = lookup(name);
    if (value && !value->empty()) {
      return std::move(*value);
    }
  }
  return {};
}

// Changes only A to Z, so the result does not depend on the process's C locale, as tolower would.
std::string LowerCaseAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) {
    return std::nullopt;
  }
  // Copied because a later change to the environment may invalidate getenv's pointer.
  return std::string(value);
}

EnvironmentLocale::EnvironmentLocale(EnvironmentLookup lookup) : lookup_(std::move(lookup)) {}

std::optional<std::string> EnvironmentLocale::EnglishLanguageName() {
  const std::string locale = MessagesLocale(lookup_);
  // For example, pt_BR.UTF-8 is cut to pt; with no separator the search gives npos and the whole
  // string remains. The view points into locale, which must outlive it.
  const std::string_view language = std::string_view(locale).substr(0, locale.find_first_of("_.@"));
  // Tested after the cut, so C.UTF-8 counts as C, and before lowering, so these two names match in
  // upper case only.
  if (language.empty() || language == "C" || language == "POSIX") {
    return std::string("English");
  }
  const std::string code = LowerCaseAscii(language);
  const auto* found = std::find_if(kLanguageNames.begin(), kLanguageNames.end(),
                                   [&](const LanguageName& entry) { return entry.code == code; });
  if (found == kLanguageNames.end()) {
    return std::nullopt;
  }
  return std::string(found->englishName);
}

}  // namespace netlaro::platform::posix
