#pragma once

#include <string>
#include <string_view>

namespace netlaro::cli {

// Device bytes for a terminal: control bytes as \xNN, so they cannot steer it.
[[nodiscard]] std::string ShownDeviceText(std::string_view bytes);

}  // namespace netlaro::cli
