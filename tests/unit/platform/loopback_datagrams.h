#pragma once

// Loopback helpers for the tests of real sockets: need no privileges.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "platform/posix/posix_udp_socket.h"
#include "platform/posix/unique_fd.h"

namespace netlaro::platform::posix {

// The port the system gave the socket.
inline std::uint16_t PortOf(const UdpSocket& socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(static_cast<const PosixUdpSocket&>(socket).NativeHandle(),
                reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// Sends `text` whole as one datagram to the loopback address and `port`.
inline void SendToLoopback(std::uint16_t port, std::string_view text) {
  const UniqueFd sender(::socket(AF_INET, SOCK_DGRAM, 0));
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  destination.sin_port = htons(port);
  destination.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(static_cast<ssize_t>(text.size()),
            ::sendto(sender.Get(), text.data(), text.size(), 0,
                     reinterpret_cast<const sockaddr*>(&destination), sizeof destination));
}

}  // namespace netlaro::platform::posix
