#pragma once

#include "platform/network_diagnostics.h"

namespace netlaro::platform::windows {

// Windows: addresses from GetAdaptersAddresses, the firewall from the
// system's firewall policy object. Windows keeps no drop counters that a
// program can read, and has no reverse-path setting of this kind: both unknown.
class Win32NetworkDiagnostics final : public NetworkDiagnostics {
 public:
  [[nodiscard]] std::vector<InterfaceAddress> ListInterfaceAddresses() override;
  [[nodiscard]] DropCounters ReadDropCounters() override { return {}; }
  [[nodiscard]] std::optional<int> ReversePathFilter(std::string_view) override {
    return std::nullopt;
  }
  [[nodiscard]] FirewallState ReadFirewall() override;
  // FormatMessage's text for the Winsock error.
  [[nodiscard]] std::string SocketErrorText(int errorNumber) override;
  // The system's UDP table with owning processes.
  [[nodiscard]] std::vector<PortHolder> UdpPortHolders(std::uint16_t port) override;
};

}  // namespace netlaro::platform::windows
