#pragma once

#include <cstddef>
#include <vector>

#include "link_info.h"
#include "simulated_device.h"

namespace netlaro::devsim {

inline constexpr std::size_t kMostGeneratedDevices = 4096;

// `count` devices (at most kMostGeneratedDevices), spread round-robin over
// `links` (not empty): models "CX-100" and "ZD-KR270" in turn, names "CAM001"
// upward, MACs "00-1B-2C-00-00-01" upward, every fourth with DHCP "On". IPs lie
// in the /16 around the link's address from its x.y.1.1 upward, each used once,
// never a link's address nor inside a link's own subnet narrower than /16;
// subnet 255.255.0.0, gateway x.y.255.254.
[[nodiscard]] std::vector<SimulatedDevice> GenerateDevices(std::size_t count,
                                                           const std::vector<LinkInfo>& links);

}  // namespace netlaro::devsim
