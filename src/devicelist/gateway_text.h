#pragma once

#include <string_view>

namespace netlaro::devicelist {

// A device without a default gateway reports this text, a record keeps it,
// and a Setting request with the gateway left blank sends it.
inline constexpr std::string_view kBlankGatewayText = "255.255.255.255";

// The gateway as the list shows it: the blank text shows empty. The blank text
// has no letters, so comparing without regard to letter case is the same as
// comparing exactly.
[[nodiscard]] constexpr std::string_view ShownGatewayText(std::string_view stored) {
  return stored == kBlankGatewayText ? std::string_view() : stored;
}

}  // namespace netlaro::devicelist
