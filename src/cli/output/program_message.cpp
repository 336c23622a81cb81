#include "cli/output/program_message.h"

#include "cli/options/cli_texts.h"

namespace netlaro::cli {

void Say(std::ostream& err, text::UiLanguage language, std::string_view english,
         std::initializer_list<std::string_view> values) {
  Say(err, Localized(english, language, values));
}

void Say(std::ostream& err, std::string_view text) {
  // Flushed: the line may come between a site's output and a question.
  err << SaidLine(text) << std::flush;
}

std::string SaidLine(std::string_view text) {
  return "netlaro-cli: " + std::string(text) + "\n";
}

}  // namespace netlaro::cli
