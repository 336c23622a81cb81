#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link_info.h"

namespace netlaro::devsim {

// An interface of the namespace as the system lists it.
struct PresentInterface {
  std::string name;
  bool loopback = false;
  bool up = false;
  bool hasIpv4 = false;
  platform::Ipv4Address address{};  // first IPv4 address, when hasIpv4
  unsigned prefixLength = 0;
};

// The links to serve: those `requested`, in that order, or, when none is
// requested, every interface that is up, not loopback and has an IPv4
// address. A requested name that does not exist, has no IPv4 address or is
// named twice fails with `error` saying so; so does an empty choice.
[[nodiscard]] bool ChooseLinks(const std::vector<std::string>& requested,
                               const std::vector<PresentInterface>& present,
                               std::vector<LinkInfo>& chosen, std::string& error);

}  // namespace netlaro::devsim
