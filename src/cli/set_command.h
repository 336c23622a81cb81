#pragma once

#include <atomic>

#include "cli/cli_options.h"
#include "cli/search_command.h"
#include "discovery/search_run.h"

namespace netlaro::cli {

inline constexpr int kExitSettingFailed = 1;
inline constexpr int kExitRefused = 2;
inline constexpr int kExitNoSuchDevice = 3;

// `set`: a search, the device with the given MAC taken as the selected row,
// then the Setting command with the arguments as the editor's values.
// Exit status: 0 done; 1 failed (or no search); 2 refused (arguments,
// validation, no confirmation); 3 no such device; 130 interrupted during
// the search. `pastSearch` is set once the search is over: from then on an
// interrupt cannot be taken back by the command and ends the process.
[[nodiscard]] int RunSetCommand(const CliOptions& options, CliPlatform& platform,
                                CliStreams& streams, discovery::SearchState& state,
                                std::atomic<bool>& pastSearch);

// Refuses, with a message on err, a command that would need to ask and
// cannot; answers whether it may go on.
[[nodiscard]] bool CanConfirm(const CliOptions& options, CliStreams& streams);

// What `set` and `apply` do before anything is sent: refuse when no answer
// could be asked for, choose the language, search, and set `pastSearch`.
// Answers kExitSearchCompleted with `language` chosen, or the exit status.
[[nodiscard]] int SearchBeforeSending(const CliOptions& options, CliPlatform& platform,
                                      CliStreams& streams, discovery::SearchState& state,
                                      std::atomic<bool>& pastSearch, shell::UiLanguage& language);

}  // namespace netlaro::cli
