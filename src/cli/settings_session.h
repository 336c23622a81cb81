#pragma once

#include <ostream>

#include "cli/memory_device_list.h"
#include "cli/search_command.h"
#include "cli/stream_sink.h"
#include "discovery/search_run.h"
#include "protocol/diagnostic_sink.h"
#include "settings/device_settings_command.h"
#include "text/messages.h"

namespace netlaro::cli {

// What the Setting command works on from the command line, after a search: the
// device list as the window would show it (so that a success rewrites its row)
// and the diagnostics, on standard error with --verbose. Lives as long as the
// settings changes that use its context; refers to `state` and `platform`.
class SettingsSession {
 public:
  SettingsSession(discovery::SearchState& state, CliPlatform& platform, std::ostream& err,
                  bool verbose, text::UiLanguage language);
  SettingsSession(const SettingsSession&) = delete;
  SettingsSession& operator=(const SettingsSession&) = delete;

  [[nodiscard]] settings::SettingsCommandContext& Context() { return context_; }

 private:
  MemoryDeviceList list_;
  MemoryStatusLine status_;
  StreamSink verboseSink_;
  protocol::SilentSink silentSink_;
  settings::SettingsCommandContext context_;
};

}  // namespace netlaro::cli
