#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/udp_socket.h"

namespace netlaro::platform::windows {

// An IPv4 UDP socket of Windows Sockets. Each operation is the single Winsock
// call the system expects, with no further socket options; the first wait on
// the socket ties an event to its FD_READ. Failures map
// WSAEACCES to PermissionDenied, WSAEADDRINUSE to AddressInUse, and anything
// else to Failed.
class WinsockUdpSocket final : public UdpSocket {
 public:
  // The native handle type, a Winsock SOCKET.
  using Handle = std::uintptr_t;

  // A Winsock WSAEVENT.
  using Event = void*;

  // Takes ownership of an open socket; the destructor closes it.
  explicit WinsockUdpSocket(Handle socket) : socket_(socket) {}
  ~WinsockUdpSocket() override;
  WinsockUdpSocket(const WinsockUdpSocket&) = delete;
  WinsockUdpSocket& operator=(const WinsockUdpSocket&) = delete;

  [[nodiscard]] SocketStatus SetNonBlocking() override;
  [[nodiscard]] SocketStatus SetMulticastTtl(int ttl) override;
  [[nodiscard]] SocketStatus SetReceiveBufferSize(int bytes) override;
  [[nodiscard]] SocketStatus Bind(Ipv4Address localAddress, std::uint16_t port) override;
  [[nodiscard]] SocketStatus JoinGroup(Ipv4Address group, Ipv4Address interfaceAddress) override;
  [[nodiscard]] SocketStatus LeaveGroup(Ipv4Address group, Ipv4Address interfaceAddress) override;
  [[nodiscard]] SocketStatus SendTo(std::span<const std::uint8_t> bytes, Ipv4Address address,
                                    std::uint16_t port) override;
  // A datagram longer than the buffer fails with WSAEMSGSIZE: TooLong.
  [[nodiscard]] ReceivedDatagram TakeWaitingDatagram(std::span<std::uint8_t> buffer) override;
  // The WSAGetLastError() of the latest failed step.
  [[nodiscard]] int LastError() const override { return lastError_; }

  // The socket, for waiting on it; this object keeps owning it.
  [[nodiscard]] Handle NativeHandle() const noexcept { return socket_; }

  // A manual-reset event that a datagram arriving at the socket signals, made
  // on the first call; null when the system refused one. Each receive lets a
  // later datagram, or one still queued, signal it again.
  [[nodiscard]] Event ReadEvent();

 private:
  // The status of a Winsock call's result, keeping the error when it failed.
  SocketStatus Outcome(int result);

  Handle socket_;
  int lastError_ = 0;
  Event readEvent_ = nullptr;
  bool readEventRefused_ = false;
};

// Creates WinsockUdpSockets. Needs a live WinsockSession.
class WinsockUdpSocketFactory final : public UdpSocketFactory {
 public:
  [[nodiscard]] std::unique_ptr<UdpSocket> CreateUdpSocket() override;
  [[nodiscard]] int LastCreateError() const override { return lastCreateError_; }
  // Waits on the sockets' read events (at most WSA_MAXIMUM_WAIT_EVENTS of
  // them): under Wine far cheaper than a select() each cycle.
  bool WaitForDatagram(std::span<UdpSocket* const> sockets,
                       std::uint32_t timeoutMilliseconds) override;

 private:
  // Atomic: the search's worker and the settings exchange may create sockets.
  std::atomic<int> lastCreateError_{0};
};

}  // namespace netlaro::platform::windows
