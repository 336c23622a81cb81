#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace netlaro::devsim {

// Bad datagrams sent on demand, one of each chosen kind per GetNetworkInfo
// request and link, beside the good replies.
enum class FaultKind {
  kMalformed,      // a reply cut short: its closing braces are missing
  kOversized,      // 3000 bytes, longer than the program's receive buffer
  kLongTexts,      // MAC and DeviceName longer than the program's fields
  kDuplicate,      // every good reply sent twice (no datagram of its own)
  kWrongFunction,  // Function "GetNetworkInfoX"
  kWrongResult,    // Result "Failure"
  kNotJson,        // random bytes
  kLeadingSpace,   // a reply that begins with a blank
};

inline constexpr std::array<FaultKind, 8> kAllFaultKinds = {
    FaultKind::kMalformed, FaultKind::kOversized,     FaultKind::kLongTexts,
    FaultKind::kDuplicate, FaultKind::kWrongFunction, FaultKind::kWrongResult,
    FaultKind::kNotJson,   FaultKind::kLeadingSpace,
};

// The name used on the command line ("wrong-function").
[[nodiscard]] std::string_view FaultName(FaultKind kind);
[[nodiscard]] std::optional<FaultKind> FaultFromName(std::string_view name);

}  // namespace netlaro::devsim
