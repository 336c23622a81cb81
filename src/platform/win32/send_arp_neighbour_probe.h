#pragma once

#include "platform/neighbour_probe.h"

namespace netlaro::platform::windows {

// The system's ARP request (SendARP) for each target from its interface's
// address, the targets side by side in threads of their own. SendARP keeps
// its own time limit, so the wait is the system's, not `waitMilliseconds`.
// An address whose request the system cannot send (ERROR_NOT_SUPPORTED, as
// under Wine) is reported as not probed.
class SendArpNeighbourProbe final : public NeighbourProbe {
 public:
  [[nodiscard]] std::vector<ProbeAnswer> Probe(std::span<const ProbeTarget> targets,
                                               std::uint32_t waitMilliseconds) override;
};

}  // namespace netlaro::platform::windows
