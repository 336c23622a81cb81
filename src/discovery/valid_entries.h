#pragma once

#include <cstddef>
#include <span>

#include "discovery/device_table.h"
#include "discovery/interface_table.h"

namespace netlaro::discovery {

// Entries 0 to count - 1 of the interface table: the valid ones.
inline std::span<LocalInterface> ValidEntries(InterfaceTable& table) {
  return std::span(table.entries).first(static_cast<std::size_t>(table.count));
}
inline std::span<const LocalInterface> ValidEntries(const InterfaceTable& table) {
  return std::span(table.entries).first(static_cast<std::size_t>(table.count));
}

// Records 0 to count - 1 of the device table: the listed devices.
inline std::span<const DeviceRecord> ValidRecords(const DeviceTable& table) {
  return std::span(table.records).first(static_cast<std::size_t>(table.count));
}

}  // namespace netlaro::discovery
