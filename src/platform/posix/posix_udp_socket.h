#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/posix/unique_fd.h"
#include "platform/udp_socket.h"

namespace netlaro::platform::posix {

// An IPv4 UDP socket on Linux. A Linux socket bound to a unicast address never
// sees datagrams sent to a group, so Bind ties the socket to the device that
// owns the address instead (SO_BINDTODEVICE), sends multicast from that address
// (IP_MULTICAST_IF) and binds the wildcard address: it then receives both the
// datagrams to the address and port and those to a group joined on that device.
// Sockets bound this way to different devices may share a port, and every
// socket takes SO_REUSEADDR, so two programs that both ask for it share one
// device's port too: each receives the group's datagrams, and a datagram to the
// address reaches only the socket bound last.
//
// When another program holds the port on another address of the machine
// without sharing it, the wildcard bind fails on every device; Bind then binds
// the interface's own address instead, and JoinGroup receives the group's
// datagrams through a second socket bound to the group's address on that
// device, so that only an interface whose own port is taken fails.
class PosixUdpSocket final : public UdpSocket {
 public:
  // Takes a datagram socket whose IP_MULTICAST_ALL is already off, so that it
  // receives only the groups it joins itself.
  explicit PosixUdpSocket(UniqueFd descriptor) noexcept;

  [[nodiscard]] SocketStatus SetNonBlocking() override;
  [[nodiscard]] SocketStatus SetMulticastTtl(int ttl) override;
  [[nodiscard]] SocketStatus SetReceiveBufferSize(int bytes) override;
  // An address that no local device holds fails; address 0 binds the wildcard
  // address without tying the socket to a device.
  [[nodiscard]] SocketStatus Bind(Ipv4Address localAddress, std::uint16_t port) override;
  [[nodiscard]] SocketStatus JoinGroup(Ipv4Address group, Ipv4Address interfaceAddress) override;
  [[nodiscard]] SocketStatus LeaveGroup(Ipv4Address group, Ipv4Address interfaceAddress) override;
  [[nodiscard]] SocketStatus SendTo(std::span<const std::uint8_t> bytes, Ipv4Address address,
                                    std::uint16_t port) override;
  [[nodiscard]] ReceivedDatagram TakeWaitingDatagram(std::span<std::uint8_t> buffer) override;
  [[nodiscard]] int LastError() const override { return lastError_; }

  // The descriptor, for waiting on it with poll(); the socket keeps owning it.
  [[nodiscard]] int NativeHandle() const noexcept { return descriptor_.Get(); }
  // The second descriptor that receives the group when the socket is bound to
  // its interface's address; -1 when there is none. Waits must include it.
  [[nodiscard]] int GroupHandle() const noexcept { return groupReceiver_.Get(); }

 private:
  // The status of a call's result, keeping errno when it failed.
  SocketStatus Outcome(int result);

  // Joins the group through a socket of its own bound to the group's address
  // on `device_`, for a socket bound to its interface's address.
  SocketStatus JoinThroughGroupReceiver(Ipv4Address group, Ipv4Address interfaceAddress,
                                        std::uint16_t port);

  UniqueFd descriptor_;
  UniqueFd groupReceiver_;
  std::string device_;           // the device Bind tied the socket to
  std::uint16_t port_ = 0;       // the port Bind bound
  bool boundToAddress_ = false;  // Bind fell back to the interface's own address
  int lastError_ = 0;
};

class PosixUdpSocketFactory final : public UdpSocketFactory {
 public:
  // A new socket with IP_MULTICAST_ALL off, or null when either step fails.
  [[nodiscard]] std::unique_ptr<UdpSocket> CreateUdpSocket() override;
  [[nodiscard]] int LastCreateError() const override { return lastCreateError_; }
  // poll() on the sockets' descriptors.
  bool WaitForDatagram(std::span<UdpSocket* const> sockets,
                       std::uint32_t timeoutMilliseconds) override;

 private:
  // Atomic: the search's worker and the settings exchange may create sockets.
  std::atomic<int> lastCreateError_{0};
};

}  // namespace netlaro::platform::posix
