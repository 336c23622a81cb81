#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "discovery/device_table.h"
#include "platform/ipv4_address.h"

namespace netlaro::settings {

// Why a new address would leave two hosts on one address.
struct AddressClash {
  enum class With {
    ListedDevice,  // another listed device (another MAC) answers at it
    ThisPc,        // it is one of this PC's addresses
  };
  With with = With::ListedDevice;
  platform::Ipv4Address address{};   // the new address
  discovery::DeviceRecord device{};  // the other device, for ListedDevice
};

// Whether giving the device with MAC `targetMac` the address `newIp` clashes
// with another listed device of `devices` or with one of `pcAddresses`. A
// device's address text is read as the system reads it (InetAddr). This PC comes first; among
// devices the first listed one is named. MACs compare by their hexadecimal
// digits, in any letter case and with any separators.
[[nodiscard]] std::optional<AddressClash> FindAddressClash(
    platform::Ipv4Address newIp, std::string_view targetMac, const discovery::DeviceTable& devices,
    std::span<const platform::Ipv4Address> pcAddresses);

// Whether two MAC texts name one device: the same hexadecimal digits, in any
// letter case, whatever separates them.
[[nodiscard]] bool SameMac(std::string_view a, std::string_view b);

}  // namespace netlaro::settings
