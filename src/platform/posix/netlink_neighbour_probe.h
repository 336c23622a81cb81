#pragma once

#include "platform/neighbour_probe.h"

namespace netlaro::platform::posix {

// Asks the kernel to resolve each address on its interface (a neighbour entry
// created with NTF_USE, after any older one that is not permanent is
// deleted, so that the kernel asks now rather than trusting an old answer),
// then reads the neighbour table until every address answered or failed, or
// the wait is over. A permanent entry is taken as it stands. Needs
// CAP_NET_ADMIN; without it the targets are reported as not probed.
class NetlinkNeighbourProbe final : public NeighbourProbe {
 public:
  [[nodiscard]] std::vector<ProbeAnswer> Probe(std::span<const ProbeTarget> targets,
                                               std::uint32_t waitMilliseconds) override;
};

}  // namespace netlaro::platform::posix
