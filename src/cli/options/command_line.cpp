#include "cli/options/command_line.h"

#include "cli/output/program_message.h"
#include "cli/search/search_command.h"

namespace netlaro::cli {

CommandLine ReadCommandLine(const std::vector<std::string>& arguments, platform::UserLocale& locale,
                            std::ostream& err) {
  ParsedOptions parsed = ParseCliOptions(arguments);
  if (parsed.options) {
    return CommandLine{std::move(parsed.options), 0};
  }
  // The language is known only now: read again to say the error in it.
  const text::UiLanguage language =
      LanguageNamedIn(arguments).value_or(text::DetectUiLanguage(locale));
  if (language != text::kEnglish) {
    parsed = ParseCliOptions(arguments, language);
  }
  Say(err, parsed.error);
  return CommandLine{std::nullopt, kExitWrongArguments};
}

}  // namespace netlaro::cli
