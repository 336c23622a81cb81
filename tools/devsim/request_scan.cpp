/*
 * Scans a datagram for quoted pairs from left to right, without building a tree, then names the
 * request from the collected members. A datagram cut short still yields the pairs before the cut.
 */
#include "request_scan.h"

namespace netlaro::devsim {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Answers text.size() when only blanks remain, so callers check the bound before reading.
std::size_t SkipBlanks(std::string_view text, std::size_t position) {
  while (position < text.size() && IsBlank(text[position])) {
    ++position;
  }
  return position;
}

RequestKind KindOf(std::string_view function) {
  if (function == "GetNetworkInfo") {
    return RequestKind::kGetNetworkInfo;
  }
  if (function == "ReadyToDiscovery") {
    return RequestKind::kReadyToDiscovery;
  }
  if (function == "SetNetworkInfo") {
    return RequestKind::kSetNetworkInfo;
  }
  return RequestKind::kNone;
}

}  // namespace

std::optional<std::string_view> ScannedRequest::Member(std::string_view key) const {
  // Looks up by view without a temporary string. The answer points into members and is good only
  // while that entry lives.
  const auto found = members.find(key);
  if (found == members.end()) {
    return std::nullopt;
  }
  return found->second;
}

ScannedRequest ScanRequest(std::string_view datagram) {
  ScannedRequest scanned;
  std::size_t position = 0;
  while (scanned.members.size() < kMostScannedMembers) {
    const std::size_t keyOpen = datagram.find('"', position);
    if (keyOpen == std::string_view::npos) {
      break;
    }
    const std::size_t keyClose = datagram.find('"', keyOpen + 1);
    if (keyClose == std::string_view::npos) {
      break;
    }
    // A quoted text that is not a key of a text pair ("Params":{ or a stray
    // text) is passed over as a whole.
    position = keyClose + 1;
    // In "Params":{"IP":"x"} the brace after the colon ends this try, and the scan goes on at
    // "IP".
    std::size_t next = SkipBlanks(datagram, position);
    if (next >= datagram.size() || datagram[next] != ':') {
      continue;
    }
    next = SkipBlanks(datagram, next + 1);
    if (next >= datagram.size() || datagram[next] != '"') {
      continue;
    }
    const std::size_t valueClose = datagram.find('"', next + 1);
    if (valueClose == std::string_view::npos) {
      break;
    }
    // A repeated key keeps its first text and does not count toward the limit.
    scanned.members.try_emplace(std::string(datagram.substr(keyOpen + 1, keyClose - keyOpen - 1)),
                                std::string(datagram.substr(next + 1, valueClose - next - 1)));
    position = valueClose + 1;
  }
  // The kind is still kNone here, yet the members are returned.
  if (scanned.Member("Result")) {
    return scanned;
  }
  if (const auto function = scanned.Member("Function")) {
    scanned.kind = KindOf(*function);
  }
  return scanned;
}

}  // namespace netlaro::devsim
