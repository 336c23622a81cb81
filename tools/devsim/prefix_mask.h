#pragma once

#include <cstdint>

namespace netlaro::devsim {

// The host-order mask of a prefix length (0 to 32).
[[nodiscard]] std::uint32_t PrefixMask(unsigned prefixLength);

}  // namespace netlaro::devsim
