#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devicelist/device_marks.h"
#include "devicelist/list_columns.h"
#include "discovery/device_table.h"

namespace netlaro::cli {

// Keys keep the order in which they are written, so that output reads the same
// way every time.
using Json = nlohmann::ordered_json;

// The keys of a device in every command's JSON and CSV output, in column order.
// Scripts rely on these: they never change with the language.
inline constexpr std::array<std::string_view, devicelist::kColumnCount> kDeviceKeys = {
    "number", "model", "name", "mac", "dhcp", "ip", "mask", "gateway"};

// A device as the list shows it (`number` counts from 1, the MAC with colons,
// no gateway as ""), then `marks` (their codes, always present, maybe empty),
// then `raw` holding the device's own texts where they differ from those:
// `mac` and `gateway` as sent, and `name_hex` (the name's bytes in
// hexadecimal) when the name is not UTF-8.
[[nodiscard]] Json DeviceJson(const discovery::DeviceRecord& record, int row,
                              std::span<const devicelist::DeviceMark> marks = {});

// `device` with "site" (the ssh destination as given, "local" for this PC)
// put before its other keys.
[[nodiscard]] Json DeviceAtSite(const Json& device, std::string_view site);

// One line of JSON text (no line end). Bytes that are not UTF-8 become U+FFFD,
// so the text always parses.
[[nodiscard]] std::string JsonLine(const Json& value);

// JSON text indented by two spaces, with a line end.
[[nodiscard]] std::string JsonDocument(const Json& value);

}  // namespace netlaro::cli
