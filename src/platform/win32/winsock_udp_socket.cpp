#include "platform/win32/winsock_udp_socket.h"

// Winsock 2 before anything that could bring in the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <thread>
#include <type_traits>

namespace netlaro::platform::windows {
namespace {

static_assert(std::is_same_v<SOCKET, WinsockUdpSocket::Handle>);
static_assert(std::is_same_v<WSAEVENT, WinsockUdpSocket::Event>);
// The Winsock 2 numbering of the multicast options; the old winsock.h numbers differ.
static_assert(IPPROTO_IP == 0 && IP_MULTICAST_TTL == 10 && IP_ADD_MEMBERSHIP == 12 &&
              IP_DROP_MEMBERSHIP == 13);
static_assert(sizeof(ip_mreq) == 8);
static_assert(sizeof(int) == 4);

SocketStatus StatusOfError(int error) {
  switch (error) {
    case WSAEACCES:
      return SocketStatus::PermissionDenied;
    case WSAEADDRINUSE:
      return SocketStatus::AddressInUse;
    default:
      return SocketStatus::Failed;
  }
}

sockaddr_in Ipv4SocketAddress(Ipv4Address address, std::uint16_t port) {
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_port = htons(port);
  socketAddress.sin_addr.s_addr = address.NetworkOrder();
  return socketAddress;
}

ip_mreq Membership(Ipv4Address group, Ipv4Address interfaceAddress) {
  ip_mreq membership{};
  membership.imr_multiaddr.s_addr = group.NetworkOrder();
  membership.imr_interface.s_addr = interfaceAddress.NetworkOrder();
  return membership;
}

// Winsock takes lengths as int.
int WinsockLength(std::size_t length) {
  return static_cast<int>(std::min<std::size_t>(length, INT_MAX));
}

}  // namespace

WinsockUdpSocket::~WinsockUdpSocket() {
  closesocket(socket_);
  if (readEvent_ != nullptr) {
    WSACloseEvent(readEvent_);
  }
}

SocketStatus WinsockUdpSocket::Outcome(int result) {
  if (result != SOCKET_ERROR) {
    return SocketStatus::Ok;
  }
  lastError_ = WSAGetLastError();
  return StatusOfError(lastError_);
}

WinsockUdpSocket::Event WinsockUdpSocket::ReadEvent() {
  if (readEvent_ != nullptr || readEventRefused_) {
    return readEvent_;
  }
  const WSAEVENT event = WSACreateEvent();
  if (event == WSA_INVALID_EVENT) {
    readEventRefused_ = true;
    return nullptr;
  }
  // Signals at once when a datagram is already queued.
  if (WSAEventSelect(socket_, event, FD_READ) == SOCKET_ERROR) {
    WSACloseEvent(event);
    readEventRefused_ = true;
    return nullptr;
  }
  readEvent_ = event;
  return readEvent_;
}

SocketStatus WinsockUdpSocket::SetNonBlocking() {
  u_long nonBlocking = 1;
  return Outcome(ioctlsocket(socket_, static_cast<long>(FIONBIO), &nonBlocking));
}

SocketStatus WinsockUdpSocket::SetMulticastTtl(int ttl) {
  return Outcome(setsockopt(socket_, IPPROTO_IP, IP_MULTICAST_TTL,
                            reinterpret_cast<const char*>(&ttl), sizeof ttl));
}

SocketStatus WinsockUdpSocket::SetReceiveBufferSize(int bytes) {
  return Outcome(setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes),
                            sizeof bytes));
}

SocketStatus WinsockUdpSocket::Bind(Ipv4Address localAddress, std::uint16_t port) {
  const sockaddr_in local = Ipv4SocketAddress(localAddress, port);
  const SocketStatus status =
      Outcome(bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local));
  // A socket that shares its port is refused with WSAEACCES where another
  // program holds the port for itself (SO_EXCLUSIVEADDRUSE); Windows needs no
  // privilege for the port, so the port is taken.
  return status == SocketStatus::PermissionDenied ? SocketStatus::AddressInUse : status;
}

SocketStatus WinsockUdpSocket::JoinGroup(Ipv4Address group, Ipv4Address interfaceAddress) {
  const ip_mreq membership = Membership(group, interfaceAddress);
  return Outcome(setsockopt(socket_, IPPROTO_IP, IP_ADD_MEMBERSHIP,
                            reinterpret_cast<const char*>(&membership), sizeof membership));
}

SocketStatus WinsockUdpSocket::LeaveGroup(Ipv4Address group, Ipv4Address interfaceAddress) {
  const ip_mreq membership = Membership(group, interfaceAddress);
  return Outcome(setsockopt(socket_, IPPROTO_IP, IP_DROP_MEMBERSHIP,
                            reinterpret_cast<const char*>(&membership), sizeof membership));
}

SocketStatus WinsockUdpSocket::SendTo(std::span<const std::uint8_t> bytes, Ipv4Address address,
                                      std::uint16_t port) {
  const sockaddr_in destination = Ipv4SocketAddress(address, port);
  return Outcome(sendto(socket_, reinterpret_cast<const char*>(bytes.data()),
                        WinsockLength(bytes.size()), 0,
                        reinterpret_cast<const sockaddr*>(&destination), sizeof destination));
}

ReceivedDatagram WinsockUdpSocket::TakeWaitingDatagram(std::span<std::uint8_t> buffer) {
  sockaddr_in sender{};
  int senderLength = sizeof sender;
  const int received =
      recvfrom(socket_, reinterpret_cast<char*>(buffer.data()), WinsockLength(buffer.size()), 0,
               reinterpret_cast<sockaddr*>(&sender), &senderLength);
  if (received == SOCKET_ERROR) {
    // The datagram is gone either way; only the buffer's worth of it was read.
    if (WSAGetLastError() == WSAEMSGSIZE) {
      return {.kind = ReceivedDatagram::Kind::TooLong,
              .length = 0,
              .sender = Ipv4Address::FromNetworkOrder(sender.sin_addr.s_addr)};
    }
    return {};
  }
  return {.kind = ReceivedDatagram::Kind::Fitted,
          .length = static_cast<std::size_t>(received),
          .sender = Ipv4Address::FromNetworkOrder(sender.sin_addr.s_addr)};
}

std::unique_ptr<UdpSocket> WinsockUdpSocketFactory::CreateUdpSocket() {
  const SOCKET handle = socket(AF_INET, SOCK_DGRAM, 0);
  if (handle == INVALID_SOCKET) {
    lastCreateError_ = WSAGetLastError();
    return nullptr;
  }
  // Another of our programs on this machine may hold port 80 at the same time:
  // both then receive the group's datagrams.
  const BOOL share = TRUE;
  if (setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&share),
                 sizeof share) == SOCKET_ERROR) {
    lastCreateError_ = WSAGetLastError();
    closesocket(handle);
    return nullptr;
  }
  return std::make_unique<WinsockUdpSocket>(handle);
}

bool WinsockUdpSocketFactory::WaitForDatagram(std::span<UdpSocket* const> sockets,
                                              std::uint32_t timeoutMilliseconds) {
  std::array<WSAEVENT, WSA_MAXIMUM_WAIT_EVENTS> events{};
  DWORD count = 0;
  bool someLeftOut = false;
  for (UdpSocket* socket : sockets) {
    auto* own = dynamic_cast<WinsockUdpSocket*>(socket);
    WSAEVENT event = own != nullptr && count < events.size() ? own->ReadEvent() : nullptr;
    if (event != nullptr) {
      events[count++] = event;
    } else {
      someLeftOut = true;
    }
  }
  // With nothing to wait on, or a failed wait, pause for the timeout: a
  // caller's loop must not spin.
  bool signalled = false;
  bool waited = false;
  for (DWORD first = 0; first < count;) {
    // Once one event has been seen, the rest are only looked at.
    const DWORD result = WSAWaitForMultipleEvents(count - first, events.data() + first, FALSE,
                                                  signalled ? 0 : timeoutMilliseconds, FALSE);
    if (result >= WSA_WAIT_EVENT_0 && result < WSA_WAIT_EVENT_0 + (count - first)) {
      // Reset before the caller takes the datagrams: one that comes later, or
      // one left queued, signals the event again through the caller's receive.
      // Resetting every signalled event now spares a wake for each of them.
      const DWORD index = first + (result - WSA_WAIT_EVENT_0);
      WSAResetEvent(events[index]);
      signalled = true;
      first = index + 1;
      continue;
    }
    waited = result == WSA_WAIT_TIMEOUT;
    break;
  }
  if (signalled) {
    return true;
  }
  if (waited) {
    // A socket that could not be waited on may hold a datagram.
    return someLeftOut;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMilliseconds));
  return !sockets.empty();
}

}  // namespace netlaro::platform::windows
