#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace netlaro::devsim {

enum class RequestKind {
  kNone,  // no request: no "Function" text, an unknown one, or a reply
  kReadyToDiscovery,
  kGetNetworkInfo,
  kSetNetworkInfo,
};

// What a device makes of one datagram.
struct ScannedRequest {
  RequestKind kind = RequestKind::kNone;
  // Every `"key":"text"` pair of the datagram, at any depth; the first text of
  // a key wins. At most kMostScannedMembers are kept.
  std::map<std::string, std::string, std::less<>> members;

  [[nodiscard]] std::optional<std::string_view> Member(std::string_view key) const;
};

inline constexpr std::size_t kMostScannedMembers = 64;

// Reads the datagram as a device does: leniently, looking only for quoted
// key/text pairs, with no escapes (the program sends values as they are). The
// "Function" text names the request. A datagram that holds a "Result" is
// somebody's reply, never a request, so that two simulators on one link
// cannot answer each other for ever.
[[nodiscard]] ScannedRequest ScanRequest(std::string_view datagram);

}  // namespace netlaro::devsim
