#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "protocol/diagnostic_sink.h"

namespace netlaro::discovery {

inline constexpr int kMaxDevices = 255;

// One device; every field holds a zero-terminated text within its size.
struct DeviceRecord {
  char model[32];
  char deviceName[32];
  char mac[24];
  char dhcp[16];
  char ip[16];
  char subnet[16];
  char gateway[16];
  // The address of the local interface whose endpoint took the reply (network
  // byte order; 0 unknown). Only the command line uses it, to send there first.
  std::uint32_t replyInterfaceAddress;
};

struct DeviceTable {
  int count = 0;
  std::array<DeviceRecord, kMaxDevices> records{};
};

// Empties the table and zeroes every record.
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
