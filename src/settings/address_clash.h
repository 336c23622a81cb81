#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "discovery/device_table.h"

namespace netlaro::settings {

// Why a new address would leave two hosts on one address.
struct AddressClash {
  enum class With {
    ListedDevice,  // another listed device (another MAC) answers at it
    ThisPc,        // it is one of this PC's addresses
  };
  With with = With::ListedDevice;
  std::uint32_t address = 0;         // the new address, leftmost part in the top byte
  discovery::DeviceRecord device{};  // the other device, for ListedDevice
};

// Whether giving the device with MAC `targetMac` the address `newIp` (leftmost
// part in the top byte) clashes with another listed device of `devices` or
// with one of `pcAddresses` (network byte order). This PC comes first; among
// devices the first listed one is named. MACs compare by their hexadecimal
// digits, in any letter case and with any separators.
[[nodiscard]] std::optional<AddressClash> FindAddressClash(
    std::uint32_t newIp, std::string_view targetMac, const discovery::DeviceTable& devices,
    std::span<const std::uint32_t> pcAddresses);

// Whether two MAC texts name one device: the same hexadecimal digits, in any
// letter case, whatever separates them.
[[nodiscard]] bool SameMac(std::string_view a, std::string_view b);

}  // namespace netlaro::settings
