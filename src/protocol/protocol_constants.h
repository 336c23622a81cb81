#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ipv4_address.h"

namespace netlaro::protocol {

// Wire constants of the device protocol.

// Every request goes to this group; every endpoint joins ControllerGroup, on
// which devices may answer.
inline constexpr std::string_view kDeviceGroupText = "239.0.255.255";
inline constexpr std::string_view kControllerGroupText = "239.0.255.254";

// The same groups as addresses.
inline constexpr platform::Ipv4Address DeviceGroup =
    platform::Ipv4Address::FromOctets(239, 0, 255, 255);
inline constexpr platform::Ipv4Address ControllerGroup =
    platform::Ipv4Address::FromOctets(239, 0, 255, 254);
// Destination port of every request and local port of every endpoint.
inline constexpr std::uint16_t kDevicePort = 80;
// Requests never leave the local link.
inline constexpr int kMulticastTtl = 1;
// A received datagram is read into a buffer of this size; a longer one counts
// as nothing received.
inline constexpr std::size_t kReceiveBufferSize = 2048;

// Request texts, sent as exactly these bytes with no terminating zero.
inline constexpr std::string_view kReadyToDiscoveryRequest =
    R"({"Function":"ReadyToDiscovery","Params":{"Option":"Normal"}})";
inline constexpr std::string_view kGetNetworkInfoRequest = R"({"Function":"GetNetworkInfo"})";
// The SetNetworkInfo request has six placeholders: DeviceName, DHCP, IP,
// SUBNET, GATEWAY and MAC, in that order.
inline constexpr std::string_view kSetNetworkInfoFormat =
    R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"%s","DHCP":"%s","IP":"%s","SUBNET":"%s","GATEWAY":"%s","MAC":"%s"}})";
// The composed SetNetworkInfo request fits this buffer with its terminating zero.
inline constexpr std::size_t kRequestBufferSize = 1024;

// Reply vocabulary.
inline constexpr std::string_view kFunctionGetNetworkInfo = "GetNetworkInfo";
inline constexpr std::string_view kFunctionSetNetworkInfo = "SetNetworkInfo";
inline constexpr std::string_view kResultSuccess = "Success";
inline constexpr std::string_view kParamModel = "Model";
inline constexpr std::string_view kParamDeviceName = "DeviceName";
inline constexpr std::string_view kParamDhcp = "DHCP";
inline constexpr std::string_view kParamIp = "IP";
inline constexpr std::string_view kParamSubnet = "SUBNET";
inline constexpr std::string_view kParamGateway = "GATEWAY";
inline constexpr std::string_view kParamMac = "MAC";

}  // namespace netlaro::protocol
