#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace netlaro::testing {

// The fields of a device's GetNetworkInfo reply; an absent member is none.
struct ReplyFields {
  std::string function = "GetNetworkInfo";
  std::string result = "Success";
  std::optional<std::string> model = "NX-200";
  std::optional<std::string> deviceName = "Gate";
  std::optional<std::string> dhcp = "Off";
  std::optional<std::string> ip = "10.77.0.20";
  std::optional<std::string> subnet = "255.255.255.0";
  std::optional<std::string> gateway = "10.77.0.254";
  std::optional<std::string> mac = "00:11:22:AA:BB:CC";
};

// The reply text a device would send for `fields`.
inline std::string ReplyText(const ReplyFields& fields) {
  const std::vector<std::pair<const char*, const std::optional<std::string>*>> members = {
      {"Model", &fields.model}, {"DeviceName", &fields.deviceName}, {"DHCP", &fields.dhcp},
      {"IP", &fields.ip},       {"SUBNET", &fields.subnet},         {"GATEWAY", &fields.gateway},
      {"MAC", &fields.mac},
  };
  std::string text =
      R"({"Function":")" + fields.function + R"(","Result":")" + fields.result + R"(","Return":{)";
  bool first = true;
  for (const auto& [key, value] : members) {
    if (!value->has_value()) {
      continue;
    }
    text += first ? "" : ",";
    text += std::string("\"") + key + "\":\"" + **value + "\"";
    first = false;
  }
  text += "}}";
  return text;
}

// A reply of a device with the given address and MAC texts.
inline std::string DeviceReplyText(std::string ip, std::string mac) {
  ReplyFields fields;
  fields.ip = std::move(ip);
  fields.mac = std::move(mac);
  return ReplyText(fields);
}

inline const std::uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

}  // namespace netlaro::testing
