#include "cli/set/settings_session.h"

#include <vector>

namespace netlaro::cli {
namespace {

std::vector<platform::Ipv4Address> PcAddresses(CliPlatform& platform) {
  std::vector<platform::Ipv4Address> addresses;
  for (const platform::InterfaceAddress& entry : platform.diagnostics.ListInterfaceAddresses()) {
    addresses.push_back(entry.address);
  }
  return addresses;
}

}  // namespace

SettingsSession::SettingsSession(discovery::SearchState& state, CliPlatform& platform,
                                 std::ostream& err, bool verbose, text::UiLanguage language,
                                 bool verify)
    : verboseSink_(err),
      context_{state.devices, state.interfaces, PcAddresses(platform), platform.arp,
               platform.sockets, platform.clock,
               verbose ? static_cast<protocol::DiagnosticSink&>(verboseSink_) : silentSink_,
               language,
               // The command line pins only what the user agreed to and removes it
               // again; its search has just looked at the device.
               settings::ExchangePolicy{
                   .pinAfterConfirmationOnly = true, .freshLook = false, .verify = verify}} {}

void KeepSettingResult(discovery::SearchState& state, int row,
                       const settings::SettingResult& result) {
  if (result.device && row >= 0 && row < state.devices.count) {
    const platform::Ipv4Address replyInterface =
        state.devices.records[static_cast<std::size_t>(row)].replyInterfaceAddress;
    state.devices.records[static_cast<std::size_t>(row)] = *result.device;
    if (result.device->replyInterfaceAddress.IsZero()) {
      state.devices.records[static_cast<std::size_t>(row)].replyInterfaceAddress = replyInterface;
    }
  }
}

}  // namespace netlaro::cli
