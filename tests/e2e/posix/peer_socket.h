#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lab.h"
#include "platform/posix/unique_fd.h"

namespace netlaro::e2e {

// One datagram as a peer received it.
struct PeerDatagram {
  std::string bytes;
  platform::Ipv4Address sourceAddress{};
  std::uint16_t sourcePort = 0;
  std::optional<int> ttl;  // the IP time-to-live it arrived with
};

// A UDP socket in the lab namespace standing for a device on one lab link: it
// is tied to the link's lab device, bound to the wildcard address and a port,
// sends multicast from the device's address with time-to-live 1, and reports
// the time-to-live of what it receives. Made with plain socket calls, apart
// from the code under test. Throws std::runtime_error when a step fails.
class PeerSocket {
 public:
  PeerSocket(const Lab& lab, std::size_t link, std::uint16_t port);

  void JoinGroup(platform::Ipv4Address group);
  void SendTo(std::string_view bytes, platform::Ipv4Address address, std::uint16_t port);
  // The next datagram, or nothing when none arrives within the timeout.
  [[nodiscard]] std::optional<PeerDatagram> Receive(std::chrono::milliseconds timeout);

 private:
  platform::posix::UniqueFd descriptor_;
  platform::Ipv4Address deviceAddress_;
};

}  // namespace netlaro::e2e
