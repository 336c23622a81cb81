#pragma once

#include <string>

#include "link_info.h"
#include "platform/posix/unique_fd.h"

namespace netlaro::devsim {

using UniqueFd = platform::posix::UniqueFd;

// Opens the devices' socket of one link: non-blocking UDP bound to port 80
// of every address but held to that interface (SO_BINDTODEVICE), joined to
// 239.0.255.255 there and to no group joined elsewhere (IP_MULTICAST_ALL off);
// multicast leaves through the interface with hop limit 1 and is not looped
// back. No address reuse, so a port 80 already taken on that link is an error.
// On failure answers false with `error` saying which step failed and why.
[[nodiscard]] bool OpenLinkSocket(const LinkInfo& link, UniqueFd& socket, std::string& error);

}  // namespace netlaro::devsim
