#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/address_table.h"
#include "protocol/multicast_endpoint.h"

namespace netlaro::discovery {

inline constexpr int kMaxInterfaces = 10;

// One usable local IPv4 interface and, during a search, its endpoint.
struct LocalInterface {
  std::uint32_t ifIndex = 0;
  platform::Ipv4Address address{};
  protocol::MulticastEndpoint endpoint;
  protocol::EndpointSetup setup;  // what the endpoint's configuration reported
};

// The usable interfaces of the latest search, in the system's order.
struct InterfaceTable {
  int count = 0;
  std::array<LocalInterface, kMaxInterfaces> entries;
};

// Entries 0 to count - 1: the usable interfaces; the entries after them are unused.
inline std::span<LocalInterface> UsableInterfaces(InterfaceTable& table) {
  return std::span(table.entries).first(static_cast<std::size_t>(table.count));
}
inline std::span<const LocalInterface> UsableInterfaces(const InterfaceTable& table) {
  return std::span(table.entries).first(static_cast<std::size_t>(table.count));
}

// Fills the table from the system's address table: rows that are disconnected,
// deleted or transient, 0.0.0.0, 127.x or 255.x, or of the same interface as
// the entry added last are skipped; at most 10 entries. Endpoints are untouched.
void BuildInterfaceTable(InterfaceTable& table, platform::AddressTable& system);

// Empties the ARP cache of every interface of the table, in table order.
void FlushInterfaceArpCaches(const InterfaceTable& table, platform::ArpTable& arp);

// On every interface of the table: empties its ARP cache, then adds a static
// entry from ipText to macText. No entry is added when ipText reads as
// platform::kInaddrNone (it is no address, or the limited broadcast).
void PinDeviceArpEntry(const InterfaceTable& table, platform::ArpTable& arp,
                       std::string_view ipText, std::string_view macText);

}  // namespace netlaro::discovery
