#pragma once

#include "cli/command_interrupt.h"
#include "cli/options/cli_options.h"
#include "cli/search/search_command.h"
#include "discovery/search_run.h"
#include "settings/device_settings_command.h"

namespace netlaro::cli {

inline constexpr int kExitSettingFailed = 1;
inline constexpr int kExitRefused = 2;
inline constexpr int kExitNoSuchDevice = 3;

// `set`: the values checked as far as they can be without a device, a search,
// the device with the given MAC (values left out are its own), then the
// Setting command with those values, verified unless --no-verify.
// Exit status: 0 done (and verified); 1 failed, not verified (or no search); 2
// refused (arguments, validation, an address another device or this PC uses,
// no confirmation); 3 no such
// device; 130 interrupted (nothing sent, or after the exchange under way).
// `interrupt` tells the interrupt's thread where the command stands.
[[nodiscard]] int RunSetCommand(const CliOptions& options, CliPlatform& platform,
                                CliStreams& streams, discovery::SearchState& state,
                                CommandInterrupt& interrupt);

// Why a Setting that the device reported as a success was not verified.
[[nodiscard]] std::string NotVerifiedNote(const settings::SettingResult& result,
                                          text::UiLanguage language);

// Refuses, with a message on err, a command that would need to ask and
// cannot; answers whether it may go on.
[[nodiscard]] bool CanConfirm(const CliOptions& options, CliStreams& streams,
                              text::UiLanguage language);

// The search of `set` and `apply`, in `language`: on success the phase moves
// on to asking; interrupted, it says that nothing was sent. Answers
// kExitSearchCompleted or the exit status.
[[nodiscard]] int SearchForSending(const CliOptions& options, CliPlatform& platform,
                                   CliStreams& streams, discovery::SearchState& state,
                                   CommandInterrupt& interrupt, text::UiLanguage language);

// What `apply` does before anything is sent: refuse when no answer could be
// asked for, choose the language, search. Answers kExitSearchCompleted with
// `language` chosen, or the exit status.
[[nodiscard]] int SearchBeforeSending(const CliOptions& options, CliPlatform& platform,
                                      CliStreams& streams, discovery::SearchState& state,
                                      CommandInterrupt& interrupt, text::UiLanguage& language);

}  // namespace netlaro::cli
