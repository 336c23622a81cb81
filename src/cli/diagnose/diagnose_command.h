#pragma once

#include "cli/options/cli_options.h"
#include "cli/search/search_command.h"

namespace netlaro::cli {

// `diagnose`: one search while counting, then the report on standard output
// (text or JSON). Answers kExitSearchCompleted when the search ran on at least
// one interface, kExitCannotSearch when it could run on none, and
// kExitInterrupted when cancelled (the report so far is still printed).
[[nodiscard]] int RunDiagnoseCommand(const CliOptions& options, CliPlatform& platform,
                                     CliStreams& streams, discovery::SearchState& state);

}  // namespace netlaro::cli
