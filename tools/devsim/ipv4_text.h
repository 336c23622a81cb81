#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace netlaro::devsim {

// Dotted IPv4 text ("10.77.0.2") to a host-order value (first part in the top
// byte). Exactly four decimal parts of one to three digits, each at most 255.
[[nodiscard]] std::optional<std::uint32_t> ParseIpv4Text(std::string_view text);

// A host-order value as "%u.%u.%u.%u".
[[nodiscard]] std::string Ipv4Text(std::uint32_t hostOrder);

// The host-order mask of a prefix length (0 to 32).
[[nodiscard]] std::uint32_t PrefixMask(unsigned prefixLength);

}  // namespace netlaro::devsim
