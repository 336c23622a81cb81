#pragma once

#include <istream>
#include <optional>
#include <ostream>

#include "cli/remote/remote_request.h"

namespace netlaro::cli {

// The one argument ssh's command line carries to this program on a site.
inline constexpr std::string_view kRemoteArgsFlag = "--remote-args";

struct RemoteSide {
  std::optional<RemoteRequest> request;  // none: refused, said why on err
  int exitStatus = 0;                    // when refused
};

// This program on a site: reads the request from `in`, answers its version
// line on `out` first (the sender checks it), and refuses a request of
// another major version or one that is not whole, naming why on `err`.
[[nodiscard]] RemoteSide ReadRemoteSide(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace netlaro::cli
