#pragma once

#include "cli/options/cli_options.h"
#include "cli/search/search_command.h"
#include "discovery/search_run.h"

namespace netlaro::cli {

inline constexpr int kExitNoDeviceMatches = 3;

// `plan --ips FIRST-LAST --mask M ...`: one search, then a plan that gives
// each matching device the next free address of the range, written as
// `apply` reads it to standard output or --output. Nothing is sent to any
// device. Exit status: 0 with a plan; 1 when the search cannot run; 2 for
// wrong arguments, a bad name pattern or too small a range; 3 when no device
// matches; 130 interrupted (no plan is written from half a search).
[[nodiscard]] int RunPlanCommand(const CliOptions& options, CliPlatform& platform,
                                 CliStreams& streams, discovery::SearchState& state);

}  // namespace netlaro::cli
