#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ipv4_address.h"
#include "platform/network_diagnostics.h"

namespace netlaro::testing {

// An interface that is up and takes multicast, with address a.b.c.d/prefix.
inline platform::InterfaceAddress UpInterfaceAddress(std::uint32_t ifIndex, std::string name,
                                                     std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                                     std::uint8_t d, int prefix) {
  return platform::InterfaceAddress{.ifIndex = ifIndex,
                                    .name = std::move(name),
                                    .address = platform::Ipv4Address::FromOctets(a, b, c, d),
                                    .prefixLength = prefix,
                                    .up = true,
                                    .multicast = true,
                                    .loopback = false};
}

// Answers what a test put in it. The drop counters answer `before` on the
// first reading and `after` on every later one, as if the search had run in between.
class FakeNetworkDiagnostics final : public platform::NetworkDiagnostics {
 public:
  std::vector<platform::InterfaceAddress> addresses;
  platform::DropCounters before;
  platform::DropCounters after;
  std::map<std::string, int, std::less<>> reversePathFilters;
  platform::FirewallState firewall;
  std::vector<platform::PortHolder> portHolders;  // of port 80
  int counterReadings = 0;

  std::vector<platform::InterfaceAddress> ListInterfaceAddresses() override { return addresses; }
  platform::DropCounters ReadDropCounters() override {
    return counterReadings++ == 0 ? before : after;
  }
  std::optional<int> ReversePathFilter(std::string_view name) override {
    const auto found = reversePathFilters.find(name);
    return found == reversePathFilters.end() ? std::nullopt : std::optional(found->second);
  }
  platform::FirewallState ReadFirewall() override { return firewall; }
  // A text that shows which number it describes, as no system's would.
  std::string SocketErrorText(int errorNumber) override {
    return "system text " + std::to_string(errorNumber);
  }
  std::vector<platform::PortHolder> UdpPortHolders(std::uint16_t port) override {
    return port == 80 ? portHolders : std::vector<platform::PortHolder>{};
  }
};

}  // namespace netlaro::testing
