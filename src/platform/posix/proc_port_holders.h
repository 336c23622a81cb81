#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/port_holder.h"

namespace netlaro::platform::posix {

// One socket of a /proc/net/udp table.
struct UdpTableSocket {
  Ipv4Address address{};
  std::uint64_t inode = 0;
};

// The sockets of a /proc/net/udp text bound to `port`; lines that do not read
// as a socket (the header among them) are skipped.
[[nodiscard]] std::vector<UdpTableSocket> UdpSocketsOnPort(std::string_view table,
                                                           std::uint16_t port);

// The socket inode that a /proc/PID/fd link names ("socket:[12345]"), or 0.
[[nodiscard]] std::uint64_t SocketInodeOfLink(std::string_view link);

// The holders of `port` in this network namespace, from /proc/net/udp, each
// with the process that has the socket open (from /proc/PID/fd, which only
// root can read for every process) and its name (/proc/PID/comm). Sockets of
// the calling process are left out.
[[nodiscard]] std::vector<PortHolder> FindUdpPortHolders(std::uint16_t port);

}  // namespace netlaro::platform::posix
