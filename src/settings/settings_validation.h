#pragma once

#include <optional>
#include <string_view>

#include "platform/ipv4_address.h"
#include "settings/device_settings.h"
#include "text/messages.h"

namespace netlaro::settings {

// Whether `ip` lies in one of the accepted address ranges (both bounds included).
[[nodiscard]] bool IsAcceptedDeviceAddress(platform::Ipv4Address ip);

// Whether a name can travel inside the request's quoted text as it stands:
// no double quote, backslash or control byte.
[[nodiscard]] bool IsSendableDeviceName(std::string_view name);

// The name's rules: the message of the first that fails, or none.
[[nodiscard]] std::optional<text::MessageId> CheckDeviceName(std::string_view name);

// The rules on the three addresses, in order: the message of the first that
// fails, or none. No gateway passes every gateway rule, as 0.0.0.0 does.
[[nodiscard]] std::optional<text::MessageId> CheckAddresses(
    platform::Ipv4Address ip, platform::Ipv4Address mask,
    std::optional<platform::Ipv4Address> gateway);

// Every rule, the name's first: the message of the first that fails, or none.
// A front end whose fields can be left partly blank checks that between the
// name and the addresses, so that the messages keep their order.
[[nodiscard]] std::optional<text::MessageId> ValidateDeviceSettings(const DeviceSettings& values);

}  // namespace netlaro::settings
