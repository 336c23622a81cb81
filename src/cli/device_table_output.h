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

// RFC 4180: a header row, then one row per device with the list's cell texts;
// CRLF line ends; fields quoted when they hold a comma, quote, CR or LF.
[[nodiscard]] std::string FormatDeviceTableCsv(const discovery::DeviceTable& table,
                                               shell::UiLanguage language);

// An array of objects with each record's texts as stored. Always valid JSON:
// bytes that are not UTF-8 become U+FFFD.
[[nodiscard]] std::string FormatDeviceTableJson(const discovery::DeviceTable& table);

// A JSON string literal, quotes included, for any bytes.
[[nodiscard]] std::string JsonStringLiteral(std::string_view bytes);

}  // namespace netlaro::cli
