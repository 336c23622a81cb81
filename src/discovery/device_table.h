#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/ipv4_address.h"
#include "protocol/diagnostic_sink.h"

namespace netlaro::discovery {

// The window's list holds at most this many devices; the command line, with
// no list to fill, holds up to kCommandLineDeviceCapacity.
inline constexpr int kWindowDeviceCapacity = 255;
inline constexpr int kCommandLineDeviceCapacity = 65535;

// One device; every field holds a zero-terminated text within its size.
struct DeviceRecord {
  char model[32];
  char deviceName[32];
  char mac[24];
  char dhcp[16];
  char ip[16];
  char subnet[16];
  char gateway[16];
  // The address of the local interface whose endpoint took the reply (0.0.0.0
  // unknown). Only the command line uses it: to send there first, and to mark
  // a device that lies off that interface's network.
  platform::Ipv4Address replyInterfaceAddress{};
};

// Records 0 to count - 1 are the listed devices; every record after them is
// zero. The table never holds more than its capacity, fixed when it is made.
// A table of the window's size holds all its records from the start; a larger
// one starts with as many and grows as devices are added, so that a command
// line able to list 65535 devices zeroes and touches memory only for those it
// lists (a whole table is some 10 MB, which cost more than the search itself).
struct DeviceTable {
  explicit DeviceTable(int capacity = kWindowDeviceCapacity)
      : records(static_cast<std::size_t>(std::clamp(capacity, 0, kWindowDeviceCapacity))),
        capacity_(capacity > 0 ? capacity : 0) {}

  [[nodiscard]] int Capacity() const { return capacity_; }

  int count = 0;
  // At least `count` records, at most Capacity().
  std::vector<DeviceRecord> records;

 private:
  int capacity_;
};

// Records 0 to count - 1: the listed devices.
inline std::span<const DeviceRecord> ListedDevices(const DeviceTable& table) {
  return std::span(table.records).first(static_cast<std::size_t>(table.count));
}

// Empties the table and zeroes every record it holds.
void ClearDeviceTable(DeviceTable& table);

// Adds the device that one received datagram describes, unless it is not a
// successful GetNetworkInfo reply, lacks a required text, repeats a listed
// device (same ip and mac as stored) or the table is full. Parser diagnostics
// go to `sink`.
void AddDeviceFromReply(DeviceTable& table, const std::uint8_t* bytes, std::size_t length,
                        protocol::DiagnosticSink& sink);

// Stores the texts of an accepted SetNetworkInfo request in record `index`.
// A text longer than its field is cut to it; an index outside the listed
// records changes nothing.
void UpdateDeviceRecord(DeviceTable& table, int index, std::string_view deviceName,
                        std::string_view dhcp, std::string_view ip, std::string_view subnet,
                        std::string_view gateway);

}  // namespace netlaro::discovery
