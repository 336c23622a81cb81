#pragma once

#include <string>

#include "platform/ipv4_address.h"

namespace netlaro::devsim {

// A local interface that devices sit on.
struct LinkInfo {
  std::string name;
  platform::Ipv4Address address{};  // the interface's IPv4 address
  unsigned prefixLength = 0;
};

}  // namespace netlaro::devsim
