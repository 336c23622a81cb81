#pragma once

#include <cstdint>
#include <string>

namespace netlaro::devsim {

// A local interface that devices sit on.
struct LinkInfo {
  std::string name;
  std::uint32_t address = 0;  // the interface's IPv4 address, host order
  unsigned prefixLength = 0;
};

}  // namespace netlaro::devsim
