#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/ipv4_address.h"

namespace netlaro::platform {

// One address to ask for by ARP, on the interface whose network holds it.
struct ProbeTarget {
  std::uint32_t ifIndex = 0;
  Ipv4Address source{};  // this PC's address on that interface
  Ipv4Address address{};
};

// What one probe found.
struct ProbeAnswer {
  bool probed = false;  // false: the system could not ask (no permission, not supported)
  std::optional<std::array<std::uint8_t, 6>> mac;  // the hardware address that answered
};

// Whether another host answers at an address: the system's own ARP request.
class NeighbourProbe {
 public:
  virtual ~NeighbourProbe() = default;
  // Asks for every target at once and waits at most about `waitMilliseconds`
  // in all; one answer per target, in their order. An address nobody answers
  // for within the wait is probed with no MAC.
  [[nodiscard]] virtual std::vector<ProbeAnswer> Probe(std::span<const ProbeTarget> targets,
                                                       std::uint32_t waitMilliseconds) = 0;
};

}  // namespace netlaro::platform
