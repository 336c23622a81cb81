#pragma once

#include <cstdint>
#include <vector>

#include "platform/port_holder.h"

namespace netlaro::platform::windows {

// The holders of an IPv4 UDP port from the system's UDP table with owning
// processes, each named by its executable file; sockets of the calling
// process are left out. Empty when the system does not answer.
[[nodiscard]] std::vector<PortHolder> FindUdpPortHolders(std::uint16_t port);

}  // namespace netlaro::platform::windows
