#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netlaro::cli {

// What this program sends to itself on another machine. ssh's command line
// carries only fixed words; all of this goes on the remote's standard input,
// where no shell reads it.
struct RemoteRequest {
  std::string version;                 // the sender's product version
  std::vector<std::string> arguments;  // the command and its flags, as given
  std::optional<std::string> input;    // what the command reads as standard input (a plan)
  bool answers = false;  // after the request, a terminal's answers follow, one per line
};

// The request as bytes: each field is its length in decimal digits, a colon,
// its bytes and a line end, so any byte (quotes, newlines, NUL) travels as itself.
[[nodiscard]] std::string EncodeRemoteRequest(const RemoteRequest& request);

struct RemoteRequestRead {
  std::optional<RemoteRequest> request;  // none when the input is not a whole request
  std::string error;                     // why, when it is not
};

// Reads one request from `in`, leaving what follows it unread. A field longer
// than `fieldLimit` bytes is refused before it is read.
[[nodiscard]] RemoteRequestRead ReadRemoteRequest(std::istream& in, std::size_t fieldLimit);

// The major number of "1.2.3" or of a --version line "netlaro-cli 1.2.3".
[[nodiscard]] std::optional<int> MajorVersion(std::string_view versionText);

}  // namespace netlaro::cli
