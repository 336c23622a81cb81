#include "platform/posix/posix_udp_socket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/posix/netlink_address_table.h"
#include "platform/posix/owning_interface.h"
#include "platform/posix/socket_errors.h"

namespace netlaro::platform::posix {
namespace {

sockaddr_in SocketAddress(Ipv4Address address, std::uint16_t port) {
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_port = htons(port);
  socketAddress.sin_addr.s_addr = address.NetworkOrder();
  return socketAddress;
}

template <typename Option>
int SetIpOption(int descriptor, int name, const Option& value) {
  return ::setsockopt(descriptor, IPPROTO_IP, name, &value, sizeof value);
}

ReceivedDatagram TakeWaitingAt(int descriptor, std::span<std::uint8_t> buffer) {
  sockaddr_in sender{};
  socklen_t senderLength = sizeof sender;
  // MSG_TRUNC makes recvfrom answer the datagram's real length: Linux would
  // otherwise cut a long datagram to the buffer without a word.
  const ssize_t length =
      ::recvfrom(descriptor, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC,
                 reinterpret_cast<sockaddr*>(&sender), &senderLength);
  if (length < 0) {
    return {};
  }
  if (static_cast<std::size_t>(length) > buffer.size()) {
    return {.kind = ReceivedDatagram::Kind::TooLong,
            .length = 0,
            .sender = Ipv4Address::FromNetworkOrder(sender.sin_addr.s_addr)};
  }
  return {.kind = ReceivedDatagram::Kind::Fitted,
          .length = static_cast<std::size_t>(length),
          .sender = Ipv4Address::FromNetworkOrder(sender.sin_addr.s_addr)};
}

}  // namespace

PosixUdpSocket::PosixUdpSocket(UniqueFd descriptor) noexcept : descriptor_(std::move(descriptor)) {}

SocketStatus PosixUdpSocket::Outcome(int result) {
  if (result >= 0) {
    return SocketStatus::Ok;
  }
  lastError_ = errno;
  return SocketStatusFromErrno(lastError_);
}

SocketStatus PosixUdpSocket::SetNonBlocking() {
  const int flags = ::fcntl(descriptor_.Get(), F_GETFL);
  if (flags < 0) {
    return Outcome(flags);
  }
  return Outcome(::fcntl(descriptor_.Get(), F_SETFL, flags | O_NONBLOCK));
}

SocketStatus PosixUdpSocket::SetMulticastTtl(int ttl) {
  return Outcome(SetIpOption(descriptor_.Get(), IP_MULTICAST_TTL, ttl));
}

SocketStatus PosixUdpSocket::SetReceiveBufferSize(int bytes) {
  // Linux grants at most net.core.rmem_max without saying so.
  return Outcome(::setsockopt(descriptor_.Get(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes));
}

SocketStatus PosixUdpSocket::Bind(Ipv4Address localAddress, std::uint16_t port) {
  if (!localAddress.IsZero()) {
    NetlinkAddressTable addresses;
    const std::optional<std::string> device = OwningInterfaceName(addresses, localAddress);
    if (!device) {
      // What bind() itself says of an address that is not the machine's.
      lastError_ = EADDRNOTAVAIL;
      return SocketStatus::Failed;
    }
    // The device must be set before bind: the port check then lets sockets on
    // other devices hold the same port.
    const int bound = ::setsockopt(descriptor_.Get(), SOL_SOCKET, SO_BINDTODEVICE, device->c_str(),
                                   static_cast<socklen_t>(device->size()));
    if (bound < 0) {
      return Outcome(bound);
    }
    in_addr source{};
    source.s_addr = localAddress.NetworkOrder();
    const int multicastSource = SetIpOption(descriptor_.Get(), IP_MULTICAST_IF, source);
    if (multicastSource < 0) {
      return Outcome(multicastSource);
    }
    device_ = *device;
  }
  port_ = port;
  const sockaddr_in any = SocketAddress(Ipv4Address(), port);
  const int bound = ::bind(descriptor_.Get(), reinterpret_cast<const sockaddr*>(&any), sizeof any);
  if (bound == 0 || errno != EADDRINUSE || localAddress.IsZero()) {
    return Outcome(bound);
  }
  // A socket of another program on another address of this machine, without
  // a device of its own, clashes with the wildcard on every device. The
  // interface's own address clashes only when that address is taken.
  const int inUse = errno;
  const sockaddr_in own = SocketAddress(localAddress, port);
  if (::bind(descriptor_.Get(), reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0) {
    lastError_ = inUse;
    return SocketStatusFromErrno(inUse);
  }
  boundToAddress_ = true;
  return SocketStatus::Ok;
}

SocketStatus PosixUdpSocket::JoinThroughGroupReceiver(Ipv4Address group,
                                                      Ipv4Address interfaceAddress,
                                                      std::uint16_t port) {
  UniqueFd receiver(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!receiver.IsValid()) {
    return Outcome(-1);
  }
  const int on = 1;
  const int off = 0;
  ip_mreq membership{};
  membership.imr_multiaddr.s_addr = group.NetworkOrder();
  membership.imr_interface.s_addr = interfaceAddress.NetworkOrder();
  const sockaddr_in groupPort = SocketAddress(group, port);
  if (SetIpOption(receiver.Get(), IP_MULTICAST_ALL, off) < 0 ||
      ::setsockopt(receiver.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) < 0 ||
      ::setsockopt(receiver.Get(), SOL_SOCKET, SO_BINDTODEVICE, device_.c_str(),
                   static_cast<socklen_t>(device_.size())) < 0 ||
      ::bind(receiver.Get(), reinterpret_cast<const sockaddr*>(&groupPort), sizeof groupPort) < 0 ||
      SetIpOption(receiver.Get(), IP_ADD_MEMBERSHIP, membership) < 0) {
    return Outcome(-1);
  }
  groupReceiver_ = std::move(receiver);
  return SocketStatus::Ok;
}

SocketStatus PosixUdpSocket::JoinGroup(Ipv4Address group, Ipv4Address interfaceAddress) {
  if (boundToAddress_) {
    return JoinThroughGroupReceiver(group, interfaceAddress, port_);
  }
  ip_mreq membership{};
  membership.imr_multiaddr.s_addr = group.NetworkOrder();
  membership.imr_interface.s_addr = interfaceAddress.NetworkOrder();
  return Outcome(SetIpOption(descriptor_.Get(), IP_ADD_MEMBERSHIP, membership));
}

SocketStatus PosixUdpSocket::LeaveGroup(Ipv4Address group, Ipv4Address interfaceAddress) {
  if (boundToAddress_) {
    // Closing the group's own socket drops its membership.
    groupReceiver_.Reset();
    return SocketStatus::Ok;
  }
  ip_mreq membership{};
  membership.imr_multiaddr.s_addr = group.NetworkOrder();
  membership.imr_interface.s_addr = interfaceAddress.NetworkOrder();
  return Outcome(SetIpOption(descriptor_.Get(), IP_DROP_MEMBERSHIP, membership));
}

SocketStatus PosixUdpSocket::SendTo(std::span<const std::uint8_t> bytes, Ipv4Address address,
                                    std::uint16_t port) {
  const sockaddr_in destination = SocketAddress(address, port);
  const ssize_t sent =
      ::sendto(descriptor_.Get(), bytes.data(), bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
  if (sent < 0) {
    return Outcome(-1);
  }
  // A datagram goes whole or not at all; anything else is a failure.
  if (static_cast<std::size_t>(sent) != bytes.size()) {
    lastError_ = 0;
    return SocketStatus::Failed;
  }
  return SocketStatus::Ok;
}

ReceivedDatagram PosixUdpSocket::TakeWaitingDatagram(std::span<std::uint8_t> buffer) {
  const ReceivedDatagram received = TakeWaitingAt(descriptor_.Get(), buffer);
  if (received.kind != ReceivedDatagram::Kind::Nothing || !groupReceiver_.IsValid()) {
    return received;
  }
  return TakeWaitingAt(groupReceiver_.Get(), buffer);
}

std::unique_ptr<UdpSocket> PosixUdpSocketFactory::CreateUdpSocket() {
  UniqueFd descriptor(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!descriptor.IsValid()) {
    lastCreateError_ = errno;
    return nullptr;
  }
  // By default a Linux socket bound to the wildcard address receives every
  // group that any socket joined on its device.
  const int off = 0;
  // Another of our programs on this machine may hold port 80 at the same time.
  const int on = 1;
  if (SetIpOption(descriptor.Get(), IP_MULTICAST_ALL, off) < 0 ||
      ::setsockopt(descriptor.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) < 0) {
    lastCreateError_ = errno;
    return nullptr;
  }
  return std::make_unique<PosixUdpSocket>(std::move(descriptor));
}

bool PosixUdpSocketFactory::WaitForDatagram(std::span<UdpSocket* const> sockets,
                                            std::uint32_t timeoutMilliseconds) {
  std::vector<pollfd> waits;
  waits.reserve(sockets.size());
  std::size_t ownSockets = 0;
  for (UdpSocket* socket : sockets) {
    if (const auto* own = dynamic_cast<const PosixUdpSocket*>(socket)) {
      ++ownSockets;
      waits.push_back({.fd = own->NativeHandle(), .events = POLLIN, .revents = 0});
      if (own->GroupHandle() >= 0) {
        waits.push_back({.fd = own->GroupHandle(), .events = POLLIN, .revents = 0});
      }
    }
  }
  const int timeout = static_cast<int>(std::min<std::uint32_t>(timeoutMilliseconds, INT_MAX));
  // With no descriptors poll() is a plain pause of the timeout.
  const int ready = ::poll(waits.data(), waits.size(), timeout);
  if (ready < 0) {
    if (errno != EINTR) {
      // A caller's loop must not spin on a wait that fails at once.
      std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
    }
    return true;
  }
  // A socket of another kind could not be waited on: it may hold a datagram.
  return ready > 0 || ownSockets < sockets.size();
}

}  // namespace netlaro::platform::posix
