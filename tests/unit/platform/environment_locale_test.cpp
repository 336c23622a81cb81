/*
 * Checks how the language name is derived from the environment, through a lookup function passed
 * in, so the real process environment is neither read nor changed. LC_ALL is preferred to
 * LC_MESSAGES and that to LANG.
 */
#include "platform/posix/environment_locale.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace netlaro::platform::posix {
namespace {

struct LocaleCase {
  std::map<std::string, std::string> environment;
  // nullopt is for a language code that is set but not known, such as xx_YY; with nothing set the
  // answer is English.
  std::optional<std::string> expected;
};

TEST(EnvironmentLocale, NamesTheLanguageOfTheFirstNonEmptyLocaleVariable) {
  const LocaleCase cases[] = {
      {{{"LANG", "ja_JP.UTF-8"}}, "Japanese"},
      {{{"LANG", "ja"}}, "Japanese"},
      {{{"LANG", "en_US"}}, "English"},
      {{{"LANG", "de_DE@euro"}}, "German"},
      {{{"LANG", "fr.UTF-8"}}, "French"},
      {{{"LANG", "JA_JP"}}, "Japanese"},
      {{{"LANG", "C"}}, "English"},
      {{{"LANG", "C.UTF-8"}}, "English"},
      {{{"LANG", "POSIX"}}, "English"},
      {{}, "English"},
      {{{"LANG", "xx_YY"}}, std::nullopt},
      // LC_ALL overrides LC_MESSAGES, which overrides LANG.
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "en_US"}}, "Japanese"},
      {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "en_US"}}, "Japanese"},
      // An empty variable counts as unset.
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "ja_JP"}}, "Japanese"},
      // Other categories say nothing about the language of messages.
      {{{"LC_CTYPE", "ja_JP.UTF-8"}, {"LANG", "en_US"}}, "English"},
  };
  for (const LocaleCase& c : cases) {
    // Lists the variables of the case, since the cases carry no description; it is empty for the
    // case without variables.
    std::string trace;
    for (const auto& [name, value] : c.environment) {
      trace += name + "=" + value + " ";
    }
    SCOPED_TRACE(trace);
    // An absent variable gives nullopt, while one set to nothing gives an empty string, so the
    // cases test that both are passed over. The lambda refers to `c`, so the locale must not
    // outlive this pass of the loop.
    EnvironmentLocale locale([&](const std::string& name) -> std::optional<std::string> {
      const auto found = c.environment.find(name);
      if (found == c.environment.end()) {
        return std::nullopt;
      }
      return found->second;
    });
    EXPECT_EQ(c.expected, locale.EnglishLanguageName());
  }
}

}  // namespace
}  // namespace netlaro::platform::posix
