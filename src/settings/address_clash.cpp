#include "settings/address_clash.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "discovery/device_table.h"
#include "discovery/fixed_text.h"
#include "discovery/inet_address.h"
#include "protocol/byte_order.h"

namespace netlaro::settings {
namespace {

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
  return !digits.empty() && digits == HexDigits(b);
}

std::optional<AddressClash> FindAddressClash(std::uint32_t newIp, std::string_view targetMac,
                                             const discovery::DeviceTable& devices,
                                             std::span<const std::uint32_t> pcAddresses) {
  const std::uint32_t wanted = protocol::HostToNetwork32(newIp);
  if (std::ranges::find(pcAddresses, wanted) != pcAddresses.end()) {
    return AddressClash{AddressClash::With::ThisPc, newIp, {}};
  }
  for (const discovery::DeviceRecord& record : discovery::ListedDevices(devices)) {
    // The device itself, listed once per address it answered at, is no other device.
    if (SameMac(discovery::StoredText(record.mac), targetMac)) {
      continue;
    }
    if (discovery::InetAddr(discovery::StoredText(record.ip)) == wanted) {
      return AddressClash{AddressClash::With::ListedDevice, newIp, record};
    }
  }
  return std::nullopt;
}

}  // namespace netlaro::settings
