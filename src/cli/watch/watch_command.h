#pragma once

#include <chrono>
#include <functional>

#include "cli/options/cli_options.h"
#include "cli/search/search_command.h"
#include "discovery/search_run.h"

namespace netlaro::cli {

using WallClock = std::function<std::chrono::system_clock::time_point()>;

// `watch`: searches round after round (each search as `search` runs it, with
// the interface table read again, so a card or cable that came or went counts
// from the next round) until --rounds or an interrupt, and writes an event
// per device that appeared, changed or is gone, flushed as it happens. A
// round starts at least --every seconds after the one before. Exit status: 0
// after the rounds asked; 1 when no round could search at all; 130
// interrupted (every event so far is written). `wallClock` stamps the events.
[[nodiscard]] int RunWatchCommand(const CliOptions& options, CliPlatform& platform,
                                  CliStreams& streams, discovery::SearchState& state,
                                  const WallClock& wallClock = std::chrono::system_clock::now);

}  // namespace netlaro::cli
