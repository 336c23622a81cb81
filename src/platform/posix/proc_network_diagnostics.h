#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/network_diagnostics.h"

namespace netlaro::platform::posix {

// Linux: addresses from getifaddrs, counters from the network namespace's
// /proc/net/snmp and /proc/net/netstat, filtering from /proc/sys/net/ipv4/conf.
// Linux has no host firewall of its own to ask, so that stays unknown.
class ProcNetworkDiagnostics final : public NetworkDiagnostics {
 public:
  [[nodiscard]] std::vector<InterfaceAddress> ListInterfaceAddresses() override;
  [[nodiscard]] DropCounters ReadDropCounters() override;
  [[nodiscard]] std::optional<int> ReversePathFilter(std::string_view interfaceName) override;
  [[nodiscard]] FirewallState ReadFirewall() override {
    return {.publicProfileActive = {}, .enabledForActiveProfile = {}, .systemHasOne = false};
  }
  // strerror's text.
  [[nodiscard]] std::string SocketErrorText(int errorNumber) override;
  // From /proc/net/udp and each process's descriptors.
  [[nodiscard]] std::vector<PortHolder> UdpPortHolders(std::uint16_t port) override;
};

// One counter of a /proc/net/snmp-style text, where each section is a line of
// names ("Udp: InDatagrams NoPorts ...") followed by a line of values.
[[nodiscard]] std::optional<std::uint64_t> FindProcCounter(std::string_view text,
                                                           std::string_view section,
                                                           std::string_view name);

}  // namespace netlaro::platform::posix
