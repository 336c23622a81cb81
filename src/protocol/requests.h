#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace netlaro::protocol {

// The six values of a SetNetworkInfo request, in the order they appear in it.
struct SetNetworkInfoValues {
  std::string_view deviceName;
  std::string_view dhcp;
  std::string_view ip;
  std::string_view subnet;
  std::string_view gateway;
  std::string_view mac;
};

// The SetNetworkInfo request with the values inserted as they are. Answers
// none when a value holds a double quote, a backslash or a control byte (any
// of which would change what the device reads from the request), or when the
// request would not fit its 1024-byte buffer with a terminating zero.
[[nodiscard]] std::optional<std::string> ComposeSetNetworkInfoRequest(
    const SetNetworkInfoValues& values);

}  // namespace netlaro::protocol
