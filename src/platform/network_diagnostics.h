#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ipv4_address.h"
#include "platform/port_holder.h"

namespace netlaro::platform {

// One IPv4 address of one interface, as the system lists it.
struct InterfaceAddress {
  std::uint32_t ifIndex = 0;
  std::string name;
  Ipv4Address address{};
  int prefixLength = 32;
  bool up = false;
  bool multicast = false;
  bool loopback = false;
};

// Namespace-wide counters of datagrams that the system dropped before any
// program saw them; nothing where the system does not say.
struct DropCounters {
  std::optional<std::uint64_t> receiveQueueDrops;  // a socket's receive queue was full
  std::optional<std::uint64_t> reversePathDrops;   // refused by reverse-path filtering
};

// The host firewall, where the system says; nothing where it does not.
struct FirewallState {
  std::optional<bool> publicProfileActive;
  std::optional<bool> enabledForActiveProfile;
  // False where the system keeps no host firewall of its own to ask (Linux).
  bool systemHasOne = true;
};

// What the system can tell about why datagrams do not arrive.
class NetworkDiagnostics {
 public:
  virtual ~NetworkDiagnostics() = default;
  // Every IPv4 address of every interface, in the system's order.
  [[nodiscard]] virtual std::vector<InterfaceAddress> ListInterfaceAddresses() = 0;
  [[nodiscard]] virtual DropCounters ReadDropCounters() = 0;
  // The reverse-path filter that applies to datagrams arriving on the
  // interface: 0 off, 1 strict, 2 loose; nothing where the system does not say.
  [[nodiscard]] virtual std::optional<int> ReversePathFilter(std::string_view interfaceName) = 0;
  [[nodiscard]] virtual FirewallState ReadFirewall() = 0;
  // The system's own text for an error number that a socket reported
  // (UdpSocket::LastError), or "error N" where the system has none.
  [[nodiscard]] virtual std::string SocketErrorText(int errorNumber) = 0;
  // The IPv4 UDP sockets of other processes bound to `port`, this process's
  // own left out; empty where the system does not say.
  [[nodiscard]] virtual std::vector<PortHolder> UdpPortHolders(std::uint16_t port) = 0;
};

}  // namespace netlaro::platform
