#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ipv4_address.h"

namespace netlaro::platform {

// A UDP socket of another process bound to a port this program wants.
struct PortHolder {
  Ipv4Address address{};                   // 0.0.0.0 for every address
  std::optional<std::uint32_t> processId;  // nothing where the system would not say
  std::string program;                     // the program's name; empty when not known
};

}  // namespace netlaro::platform
