#include "settings/address_clash.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "discovery/device_table.h"
#include "discovery/fixed_text.h"

namespace netlaro::settings {
namespace {

// "00:1a:2b" and "00-1A-2B" both become "001A2B".
std::string HexDigits(std::string_view mac) {
  std::string digits;
  for (const char c : mac) {
    if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
      digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return digits;
}

}  // namespace

bool SameMac(std::string_view a, std::string_view b) {
  const std::string digits = HexDigits(a);
  // A text without hexadecimal digits matches nothing, not even another such text; otherwise a
  // record with a blank MAC would pass for a target with a blank MAC and be skipped.
  return !digits.empty() && digits == HexDigits(b);
}

std::optional<AddressClash> FindAddressClash(platform::Ipv4Address newIp,
                                             std::string_view targetMac,
                                             const discovery::DeviceTable& devices,
                                             std::span<const platform::Ipv4Address> pcAddresses) {
  if (std::ranges::find(pcAddresses, newIp) != pcAddresses.end()) {
    return AddressClash{AddressClash::With::ThisPc, newIp, {}};
  }
  for (const discovery::DeviceRecord& record : discovery::ListedDevices(devices)) {
    // The device itself, listed once per address it answered at, is no other device.
    if (SameMac(discovery::StoredText(record.mac), targetMac)) {
      continue;
    }
    if (platform::InetAddr(discovery::StoredText(record.ip)) == newIp) {
      return AddressClash{AddressClash::With::ListedDevice, newIp, record};
    }
  }
  return std::nullopt;
}

}  // namespace netlaro::settings
