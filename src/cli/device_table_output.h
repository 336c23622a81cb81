#pragma once

#include <string>
#include <string_view>

#include "discovery/device_table.h"
#include "shell/messages.h"

namespace netlaro::cli {

// The device table as the list shows it: eight columns with their headers in
// `language` and the list's cell texts, aligned for a terminal. Control bytes
// that a device sent are shown as \xNN, so they cannot steer the terminal.
[[nodiscard]] std::string FormatDeviceTableText(const discovery::DeviceTable& table,
                                                shell::UiLanguage language);

// RFC 4180: a header row of the JSON keys (the same in every language), then
// one row per device with the list's cell texts; CRLF line ends; fields quoted
// when they hold a comma, quote, CR or LF.
[[nodiscard]] std::string FormatDeviceTableCsv(const discovery::DeviceTable& table);

// An array of the devices as `DeviceJson` gives them. Always valid JSON.
[[nodiscard]] std::string FormatDeviceTableJson(const discovery::DeviceTable& table);

}  // namespace netlaro::cli
