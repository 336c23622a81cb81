#include "link_socket.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "protocol/protocol_constants.h"

namespace netlaro::devsim {
namespace {

// Takes the errno value as an argument, so that calls made while building the text cannot change
// it.
std::string Failure(const LinkInfo& link, std::string_view step, int number) {
  std::string text = "link " + link.name + ": " + std::string(step) + ": " + std::strerror(number);
  if (number == EACCES || number == EPERM) {
    text +=
        " (needs root, or CAP_NET_BIND_SERVICE and CAP_NET_RAW, or a low "
        "net.ipv4.ip_unprivileged_port_start)";
  } else if (number == EADDRINUSE) {
    text += " (UDP port 80 is taken on this link)";
  }
  return text;
}

template <typename Value>
bool SetOption(int fd, int level, int name, const Value& value) {
  // The size comes from the argument's type, so the caller must pass exactly the type the option
  // expects, such as int or ip_mreqn.
  return setsockopt(fd, level, name, &value, sizeof value) == 0;
}

}  // namespace

bool OpenLinkSocket(const LinkInfo& link, UniqueFd& socket, std::string& error) {
  const unsigned index = if_nametoindex(link.name.c_str());
  if (index == 0) {
    error = "no such link: " + link.name;
    return false;
  }
  UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.IsValid()) {
    error = Failure(link, "socket", errno);
    return false;
  }
  ip_mreqn onInterface{};
  onInterface.imr_address.s_addr = link.address.NetworkOrder();
  onInterface.imr_ifindex = static_cast<int>(index);
  ip_mreqn membership = onInterface;
  membership.imr_multiaddr.s_addr = protocol::DeviceGroup.NetworkOrder();

  if (setsockopt(fd.Get(), SOL_SOCKET, SO_BINDTODEVICE, link.name.c_str(),
                 static_cast<socklen_t>(link.name.size())) != 0) {
    error = Failure(link, "SO_BINDTODEVICE", errno);
    return false;
  }
  const struct {
    int level;
    int name;
    int value;
    std::string_view step;
  } intOptions[] = {
      {IPPROTO_IP, IP_MULTICAST_ALL, 0, "IP_MULTICAST_ALL"},
      {IPPROTO_IP, IP_MULTICAST_TTL, protocol::kMulticastTtl, "IP_MULTICAST_TTL"},
      {IPPROTO_IP, IP_MULTICAST_LOOP, 0, "IP_MULTICAST_LOOP"},
  };
  for (const auto& option : intOptions) {
    if (!SetOption(fd.Get(), option.level, option.name, option.value)) {
      error = Failure(link, option.step, errno);
      return false;
    }
  }
  if (!SetOption(fd.Get(), IPPROTO_IP, IP_MULTICAST_IF, onInterface)) {
    error = Failure(link, "IP_MULTICAST_IF", errno);
    return false;
  }
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_port = htons(protocol::kDevicePort);
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
    error = Failure(link, "bind to UDP port 80", errno);
    return false;
  }
  if (!SetOption(fd.Get(), IPPROTO_IP, IP_ADD_MEMBERSHIP, membership)) {
    error = Failure(link, "join 239.0.255.255", errno);
    return false;
  }
  socket = std::move(fd);
  return true;
}

}  // namespace netlaro::devsim
