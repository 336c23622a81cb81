#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ipv4_address.h"

namespace netlaro::platform {

// Flags of an address row, as the system's IP address table reports them.
inline constexpr std::uint16_t kAddressDisconnected = 0x0008;
inline constexpr std::uint16_t kAddressDeleted = 0x0040;
inline constexpr std::uint16_t kAddressTransient = 0x0080;

// One row of the system's IPv4 address table.
struct AddressRow {
  std::uint32_t ifIndex = 0;
  Ipv4Address address{};
  std::uint16_t type = 0;  // the kAddress* flags
};

class AddressTable {
 public:
  virtual ~AddressTable() = default;
  // Every IPv4 address row, in the system's own (unsorted) order, or nothing
  // when the system does not give its table.
  [[nodiscard]] virtual std::optional<std::vector<AddressRow>> ReadAddressRows() = 0;
};

// The system's ARP table. Results are not reported: callers go on either way.
class ArpTable {
 public:
  virtual ~ArpTable() = default;
  // Empties the ARP cache of one interface (its non-permanent entries).
  virtual void FlushInterface(std::uint32_t ifIndex) = 0;
  // Adds a static entry address -> mac on the interface, replacing any entry
  // for that address.
  virtual void AddStaticEntry(std::uint32_t ifIndex, Ipv4Address address,
                              const std::array<std::uint8_t, 6>& mac) = 0;
  // Removes the entry for the address on the interface, whatever its kind;
  // none there is no error.
  virtual void RemoveEntry(std::uint32_t ifIndex, Ipv4Address address) = 0;
};

}  // namespace netlaro::platform
