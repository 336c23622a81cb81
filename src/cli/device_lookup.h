#pragma once

#include <optional>
#include <string>

#include "cli/cli_options.h"
#include "discovery/device_table.h"

namespace netlaro::cli {

// The first listed device whose MAC text reads as `mac` (letter case and
// separators do not matter), or none.
[[nodiscard]] std::optional<int> FindDeviceByMac(const discovery::DeviceTable& table,
                                                 const MacBytes& mac);

// How many listed devices carry `mac`.
[[nodiscard]] int CountDevicesWithMac(const discovery::DeviceTable& table, const MacBytes& mac);

// "00:1B:2C:0A:0B:0C".
[[nodiscard]] std::string MacArgumentText(const MacBytes& mac);

}  // namespace netlaro::cli
