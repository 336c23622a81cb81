/*
 * Builds device records from short texts for the tests: a test names the fields it cares about,
 * and RecordTexts supplies the rest.
 */
#pragma once

#include <cstddef>
#include <string_view>

#include "discovery/device_table.h"

namespace netlaro::testing {

// The seven texts of a record, in the order the list's columns 1 to 7 show them.
struct RecordTexts {
  std::string_view model = "CAM-100";
  std::string_view deviceName = "";
  std::string_view mac = "00:11:22:33:44:55";
  std::string_view dhcp = "Off";
  std::string_view ip = "10.77.1.20";
  std::string_view subnet = "255.255.255.0";
  std::string_view gateway = "10.77.1.1";
};

template <std::size_t N>
void StoreField(char (&field)[N], std::string_view text) {
  // Keeps room for the terminator. With N = 4, "abc" fits whole and "abcd" is cut to "abc".
  const std::size_t length = text.size() < N ? text.size() : N - 1;
  text.copy(field, length);
  field[length] = '\0';
}

inline discovery::DeviceRecord MakeRecord(const RecordTexts& texts) {
  discovery::DeviceRecord record{};
  StoreField(record.model, texts.model);
  StoreField(record.deviceName, texts.deviceName);
  StoreField(record.mac, texts.mac);
  StoreField(record.dhcp, texts.dhcp);
  StoreField(record.ip, texts.ip);
  StoreField(record.subnet, texts.subnet);
  StoreField(record.gateway, texts.gateway);
  return record;
}

inline void AppendRecord(discovery::DeviceTable& table, const RecordTexts& texts) {
  // The table must have a free slot, as count is the index of the next record and is not checked
  // against the capacity.
  table.records[static_cast<std::size_t>(table.count)] = MakeRecord(texts);
  ++table.count;
}

}  // namespace netlaro::testing
