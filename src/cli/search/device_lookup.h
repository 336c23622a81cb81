#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cli/options/cli_options.h"
#include "cli/output/shown_text.h"
#include "discovery/device_table.h"
#include "text/messages.h"

namespace netlaro::cli {

// The first listed device whose MAC text reads as `mac` (letter case and
// separators do not matter), or none.
[[nodiscard]] std::optional<int> FindDeviceByMac(const discovery::DeviceTable& table,
                                                 const MacBytes& mac);

// How many listed devices carry `mac`.
[[nodiscard]] int CountDevicesWithMac(const discovery::DeviceTable& table, const MacBytes& mac);

// Another listed device (not record `self`) at `ip`, skipping those that
// `movedAway` says will have left it; the first, or none.
[[nodiscard]] std::optional<int> OtherDeviceAt(
    const discovery::DeviceTable& table, platform::Ipv4Address ip, int self,
    const std::function<bool(int)>& movedAway = [](int) { return false; });

// Why a device cannot be given an address: "device MAC (NAME) already uses IP".
[[nodiscard]] std::string AddressInUseNote(const discovery::DeviceRecord& holder,
                                           std::string_view ipText,
                                           text::UiLanguage language = text::kEnglish);

// "00:1B:2C:0A:0B:0C".
[[nodiscard]] std::string MacArgumentText(const MacBytes& mac);

}  // namespace netlaro::cli
