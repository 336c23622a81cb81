/*
 * Finds devices in the discovered table by MAC or IPv4 address and words the results for the
 * command line. The searches walk the listed devices in table order and answer with a zero-based
 * position, so an index must be used before the table is sorted or refilled. Finding by MAC stops
 * at the first match, so a caller that must rule out duplicates also needs the count; both share
 * one comparison.
 */
#include "cli/search/device_lookup.h"

#include <algorithm>

#include "cli/options/cli_texts.h"
#include "discovery/device_table.h"
#include "discovery/fixed_text.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {
namespace {

bool HasMac(const discovery::DeviceRecord& record, const MacBytes& mac) {
  return ParseMacArgument(discovery::StoredText(record.mac)) == mac;
}

}  // namespace

std::optional<int> FindDeviceByMac(const discovery::DeviceTable& table, const MacBytes& mac) {
  const auto records = discovery::ListedDevices(table);
  const auto found = std::find_if(records.begin(), records.end(),
                                  [&mac](const auto& record) { return HasMac(record, mac); });
  if (found == records.end()) {
    return std::nullopt;
  }
  return static_cast<int>(found - records.begin());
}

int CountDevicesWithMac(const discovery::DeviceTable& table, const MacBytes& mac) {
  const auto records = discovery::ListedDevices(table);
  return static_cast<int>(std::count_if(
      records.begin(), records.end(), [&mac](const auto& record) { return HasMac(record, mac); }));
}

std::optional<int> OtherDeviceAt(const discovery::DeviceTable& table, platform::Ipv4Address ip,
                                 int self, const std::function<bool(int)>& movedAway) {
  const auto records = discovery::ListedDevices(table);
  for (int index = 0; index < static_cast<int>(records.size()); ++index) {
    // `movedAway` is asked last, only about another device that holds `ip`. A negative `self`
    // excludes no device, since positions start at 0.
    if (index != self &&
        platform::ParseDottedIpv4(
            discovery::StoredText(records[static_cast<std::size_t>(index)].ip)) == ip &&
        !movedAway(index)) {
      return index;
    }
  }
  return std::nullopt;
}

std::string AddressInUseNote(const discovery::DeviceRecord& holder, std::string_view ipText,
                             text::UiLanguage language) {
  return Localized("device {} ({}) already uses {}", language,
                   {ShownDeviceText(discovery::StoredText(holder.mac)),
                    ShownDeviceText(discovery::StoredText(holder.deviceName)), ipText});
}

std::string MacArgumentText(const MacBytes& mac) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < mac.size(); ++i) {
    if (i > 0) {
      text += ':';
    }
    // The high four bits give the first digit and the low four the second: 0x1B gives '1', then
    // 11, which is 'B'.
    text += kDigits[mac[i] >> 4];
    text += kDigits[mac[i] & 0x0F];
  }
  return text;
}

}  // namespace netlaro::cli
