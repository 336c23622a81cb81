/*
 * Plays a device on one link: it prepares a datagram socket in the lab namespace, sends from it
 * and reads back datagrams with their sender and time-to-live. The link index picks both the
 * device and the address, and that address later names the interface for group joins. The options
 * are set before bind, so no datagram is queued under the defaults. Failed socket calls become
 * exceptions through Check, while silence within the timeout is an ordinary empty answer.
 */
#include "peer_socket.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace netlaro::e2e {
namespace {

void Check(int result, const std::string& what) {
  if (result < 0) {
    throw std::runtime_error("peer " + what + ": " + std::strerror(errno));
  }
}

// The length handed to the kernel is the size of value's type, so a caller must pass just the type
// the option expects: the literals 0 and 1 go as int, in_addr and ip_mreq as whole structs.
template <typename Option>
void SetOption(int descriptor, int level, int name, const Option& value, const std::string& what) {
  Check(::setsockopt(descriptor, level, name, &value, sizeof value), what);
}

}  // namespace

PeerSocket::PeerSocket(const Lab& lab, std::size_t link, std::uint16_t port)
    : descriptor_(CreateSocketInNamespace(lab.LabNamespace(), SOCK_DGRAM)),
      deviceAddress_(kLabAddress[link]) {
  const int fd = descriptor_.Get();
  const std::string device = lab.LabDevice(link);
  Check(::setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, device.c_str(),
                     static_cast<socklen_t>(device.size())),
        "SO_BINDTODEVICE " + device);
  // By default Linux also hands a wildcard socket the groups that other sockets of the namespace
  // joined; 0 leaves it those it joined itself.
  SetOption(fd, IPPROTO_IP, IP_MULTICAST_ALL, 0, "IP_MULTICAST_ALL");
  in_addr source{};
  source.s_addr = deviceAddress_.NetworkOrder();
  SetOption(fd, IPPROTO_IP, IP_MULTICAST_IF, source, "IP_MULTICAST_IF");
  SetOption(fd, IPPROTO_IP, IP_MULTICAST_TTL, 1, "IP_MULTICAST_TTL");
  // Without this recvmsg brings no IP_TTL message and Receive leaves ttl empty.
  SetOption(fd, IPPROTO_IP, IP_RECVTTL, 1, "IP_RECVTTL");
  // sin_addr stays zero, the wildcard: on Linux a socket bound to one unicast address does not
  // hear datagrams sent to a group.
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_port = htons(port);
  Check(::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any), "bind");
}

void PeerSocket::JoinGroup(platform::Ipv4Address group) {
  ip_mreq membership{};
  membership.imr_multiaddr.s_addr = group.NetworkOrder();
  membership.imr_interface.s_addr = deviceAddress_.NetworkOrder();
  SetOption(descriptor_.Get(), IPPROTO_IP, IP_ADD_MEMBERSHIP, membership, "IP_ADD_MEMBERSHIP");
}

void PeerSocket::SendTo(std::string_view bytes, platform::Ipv4Address address, std::uint16_t port) {
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  destination.sin_port = htons(port);
  destination.sin_addr.s_addr = address.NetworkOrder();
  const ssize_t sent =
      ::sendto(descriptor_.Get(), bytes.data(), bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
  Check(sent == static_cast<ssize_t>(bytes.size()) ? 0 : -1, "sendto " + AddressText(address));
}

std::optional<PeerDatagram> PeerSocket::Receive(std::chrono::milliseconds timeout) {
  if (!WaitReadable(descriptor_.Get(), timeout)) {
    return std::nullopt;
  }
  // More than the largest UDP payload over IPv4, 65507 bytes, so nothing is cut short.
  std::array<char, 65536> buffer{};
  iovec data{buffer.data(), buffer.size()};
  sockaddr_in sender{};
  // The CMSG macros read headers in place, which needs the alignment of cmsghdr.
  alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int))> control{};
  msghdr message{};
  message.msg_name = &sender;
  message.msg_namelen = sizeof sender;
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = control.data();
  message.msg_controllen = control.size();
  // Linux may drop a datagram for a bad checksum after poll reported it; MSG_DONTWAIT then gives
  // an error instead of a hang.
  const ssize_t length = ::recvmsg(descriptor_.Get(), &message, MSG_DONTWAIT);
  Check(length < 0 ? -1 : 0, "recvmsg");

  PeerDatagram datagram;
  datagram.bytes.assign(buffer.data(), static_cast<std::size_t>(length));
  datagram.sourceAddress = platform::Ipv4Address::FromNetworkOrder(sender.sin_addr.s_addr);
  datagram.sourcePort = ntohs(sender.sin_port);
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
       header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_TTL) {
      int ttl = 0;
      // CMSG_DATA need not be aligned for an int, so the value is copied out.
      std::memcpy(&ttl, CMSG_DATA(header), sizeof ttl);
      datagram.ttl = ttl;
    }
  }
  return datagram;
}

}  // namespace netlaro::e2e
