#pragma once

#include <optional>
#include <string>

#include "platform/ipv4_address.h"

namespace netlaro::settings {

// The network settings a Setting sends to one device, whatever front end took
// them in.
struct DeviceSettings {
  std::string name;  // the device name's bytes, as they are sent
  platform::Ipv4Address ip{};
  platform::Ipv4Address mask{};
  // None: no gateway, sent as 255.255.255.255. A gateway given as 0.0.0.0 is
  // sent as 0.0.0.0.
  std::optional<platform::Ipv4Address> gateway;

  friend bool operator==(const DeviceSettings&, const DeviceSettings&) = default;
};

// The text a gateway of none travels and is kept as.
inline constexpr const char* kNoGatewayText = "255.255.255.255";

}  // namespace netlaro::settings
