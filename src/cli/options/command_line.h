#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/options/cli_options.h"
#include "platform/user_locale.h"

namespace netlaro::cli {

struct CommandLine {
  std::optional<CliOptions> options;  // none when the arguments are wrong
  int exitStatus = 0;                 // kExitWrongArguments when they are
};

// Reads the arguments after the program name. When they are wrong, says why
// on `err` in the language of a --lang among them, else the user's, and
// answers kExitWrongArguments.
[[nodiscard]] CommandLine ReadCommandLine(const std::vector<std::string>& arguments,
                                          platform::UserLocale& locale, std::ostream& err);

}  // namespace netlaro::cli
