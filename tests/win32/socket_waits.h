#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/udp_socket.h"

namespace netlaro::win32_tests {

// Waits, up to a generous bound, for one datagram on a non-blocking socket.
// Nothing when none came.
[[nodiscard]] std::optional<std::string> ReceiveWithin(platform::UdpSocket& socket);

// What a socket received up to a closing datagram.
struct ReceivedUntil {
  std::vector<std::string> datagrams;  // before the closing one
  bool closingSeen = false;
};

// Reads a non-blocking socket with a 2048-byte buffer until the datagram
// `closing` comes, or up to a generous bound. Keeps every datagram read
// before it.
[[nodiscard]] ReceivedUntil ReceiveUntil(platform::UdpSocket& socket, std::string_view closing);

}  // namespace netlaro::win32_tests
