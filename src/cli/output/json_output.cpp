#include "cli/output/json_output.h"

#include "devicelist/device_list.h"
#include "discovery/fixed_text.h"

namespace netlaro::cli {
namespace {

bool IsUtf8(std::string_view bytes) {
  try {
    (void)Json(std::string(bytes)).dump();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

std::string HexText(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

}  // namespace

Json DeviceJson(const discovery::DeviceRecord& record, int row,
                std::span<const devicelist::DeviceMark> marks) {
  Json device = Json::object();
  for (std::size_t column = 0; column < kDeviceKeys.size(); ++column) {
    const std::string key(kDeviceKeys[column]);
    if (static_cast<int>(column) == devicelist::kRowNumberColumn) {
      device[key] = row + 1;  // a number here, not the list's "001" text
    } else {
      device[key] = devicelist::DeviceCellText(record, row, static_cast<int>(column));
    }
  }
  Json markCodes = Json::array();
  for (const devicelist::DeviceMark mark : marks) {
    markCodes.push_back(devicelist::MarkCode(mark));
  }
  device["marks"] = std::move(markCodes);
  Json raw = Json::object();
  const std::string_view mac = discovery::StoredText(record.mac);
  if (device["mac"] != mac) {
    raw["mac"] = mac;
  }
  const std::string_view gateway = discovery::StoredText(record.gateway);
  if (device["gateway"] != gateway) {
    raw["gateway"] = gateway;
  }
  const std::string_view name = discovery::StoredText(record.deviceName);
  if (!IsUtf8(name)) {
    raw["name_hex"] = HexText(name);
  }
  device["raw"] = std::move(raw);
  return device;
}

Json DeviceAtSite(const Json& device, std::string_view site) {
  Json placed = Json::object();
  placed["site"] = site;
  for (const auto& [key, value] : device.items()) {
    if (key != "site") {
      placed[key] = value;
    }
  }
  return placed;
}

std::string JsonLine(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string JsonDocument(const Json& value) {
  return value.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace netlaro::cli
