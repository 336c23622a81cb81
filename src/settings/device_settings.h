#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace netlaro::settings {

// The network settings a Setting sends to one device, whatever front end took
// them in. Addresses have their leftmost part in the top byte.
struct DeviceSettings {
  std::string name;  // the device name's bytes, as they are sent
  std::uint32_t ip = 0;
  std::uint32_t mask = 0;
  // None: no gateway, sent as 255.255.255.255. A gateway given as 0.0.0.0 is
  // sent as 0.0.0.0.
  std::optional<std::uint32_t> gateway;

  friend bool operator==(const DeviceSettings&, const DeviceSettings&) = default;
};

// The text a gateway of none travels and is kept as.
inline constexpr const char* kNoGatewayText = "255.255.255.255";

}  // namespace netlaro::settings
