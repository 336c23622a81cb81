#pragma once

#include <string>
#include <string_view>

#include "simulated_device.h"

namespace netlaro::devsim {

inline constexpr std::string_view kGetNetworkInfo = "GetNetworkInfo";
inline constexpr std::string_view kReadyToDiscovery = "ReadyToDiscovery";
inline constexpr std::string_view kSetNetworkInfo = "SetNetworkInfo";
inline constexpr std::string_view kSuccess = "Success";
inline constexpr std::string_view kFailure = "Failure";

// {"Function":F,"Result":R,"Return":{"Model":..,"DeviceName":..,"MAC":..,
// "DHCP":..,"IP":..,"SUBNET":..,"GATEWAY":..,"VideoOutput":..}} with no white
// space. The texts go in as they are; the caller keeps them plain
// (DeviceTextProblem) when the reply must be well formed.
[[nodiscard]] std::string ComposeNetworkInfoReply(const SimulatedDevice& device,
                                                  std::string_view function = kGetNetworkInfo,
                                                  std::string_view result = kSuccess);

// {"Function":F,"Result":R}
[[nodiscard]] std::string ComposeResultReply(std::string_view function, std::string_view result);

}  // namespace netlaro::devsim
