#include "cli/settings_session.h"

#include "devicelist/device_list.h"
#include "devicelist/sort_state.h"

namespace netlaro::cli {

SettingsSession::SettingsSession(discovery::SearchState& state, CliPlatform& platform,
                                 std::ostream& err, bool verbose, text::UiLanguage language)
    : verboseSink_(err),
      context_{
          state.devices, state.interfaces, list_, platform.arp, platform.sockets, platform.clock,
          verbose ? static_cast<protocol::DiagnosticSink&>(verboseSink_) : silentSink_, language,
          // The command line pins only what the user agreed to and
          // removes it again; it talks first where the device answered.
          settings::ExchangePolicy{.pinAfterConfirmationOnly = true, .replyInterfaceFirst = true}} {
  devicelist::SortState sortState{};
  devicelist::RefreshDeviceList(state.devices, list_, status_, language, sortState);
}

}  // namespace netlaro::cli
