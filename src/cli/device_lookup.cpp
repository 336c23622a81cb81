/*
 * Finds and counts devices by MAC over the table's valid records, and writes a MAC as text. Both
 * searches share HasMac, so they agree on what counts as a match.
 */
#include "cli/device_lookup.h"

#include <algorithm>

#include "discovery/fixed_text.h"
#include "discovery/valid_entries.h"

namespace netlaro::cli {
namespace {

// Compares bytes, not text. A stored text that does not read as a MAC gives none, which equals no
// address.
bool HasMac(const discovery::DeviceRecord& record, const MacBytes& mac) {
  return ParseMacArgument(discovery::StoredText(record.mac)) == mac;
}

}  // namespace

std::optional<int> FindDeviceByMac(const discovery::DeviceTable& table, const MacBytes& mac) {
  const auto records = discovery::ValidRecords(table);
  const auto found = std::find_if(records.begin(), records.end(),
                                  [&mac](const auto& record) { return HasMac(record, mac); });
  if (found == records.end()) {
    return std::nullopt;
  }
  // The position among the valid records, counted from 0.
  return static_cast<int>(found - records.begin());
}

int CountDevicesWithMac(const discovery::DeviceTable& table, const MacBytes& mac) {
  const auto records = discovery::ValidRecords(table);
  return static_cast<int>(std::count_if(
      records.begin(), records.end(), [&mac](const auto& record) { return HasMac(record, mac); }));
}

std::string MacArgumentText(const MacBytes& mac) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < mac.size(); ++i) {
    if (i > 0) {
      text += ':';
    }
    // High half first: 0x1B gives 1 and 11, written "1B".
    text += kDigits[mac[i] >> 4];
    text += kDigits[mac[i] & 0x0F];
  }
  return text;
}

}  // namespace netlaro::cli
