#pragma once

#include <ostream>

#include "cli/output/stream_sink.h"
#include "cli/search/search_command.h"
#include "discovery/search_run.h"
#include "protocol/diagnostic_sink.h"
#include "settings/device_settings_command.h"
#include "text/messages.h"

namespace netlaro::cli {

// What the Setting command works on from the command line, after a search:
// the devices found, this PC's addresses and the diagnostics, on standard
// error with --verbose. Lives as long as the settings changes that use its
// context; refers to `state` and `platform`.
class SettingsSession {
 public:
  SettingsSession(discovery::SearchState& state, CliPlatform& platform, std::ostream& err,
                  bool verbose, text::UiLanguage language, bool verify);
  SettingsSession(const SettingsSession&) = delete;
  SettingsSession& operator=(const SettingsSession&) = delete;

  [[nodiscard]] settings::SettingsCommandContext& Context() { return context_; }

 private:
  StreamSink verboseSink_;
  protocol::SilentSink silentSink_;
  settings::SettingsCommandContext context_;
};

// Stores in `state`'s record `row` what a Setting learned of the device, so
// that later checks see the device where it now is.
void KeepSettingResult(discovery::SearchState& state, int row,
                       const settings::SettingResult& result);

}  // namespace netlaro::cli
