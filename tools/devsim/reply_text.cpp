/*
 * Builds reply text by appending: a shared opening writes Function and Result, and each composer
 * adds what follows and closes the braces.
 */
#include "reply_text.h"

#include <array>
#include <utility>

namespace netlaro::devsim {
namespace {

// Nothing is escaped, so a quote inside value would end the text early for the reader.
void AppendMember(std::string& text, std::string_view key, std::string_view value) {
  text.push_back('"');
  text.append(key);
  text.append("\":\"");
  text.append(value);
  text.push_back('"');
}

// Leaves the outer brace open; the caller must close it.
std::string OpenReply(std::string_view function, std::string_view result) {
  std::string text = "{";
  AppendMember(text, "Function", function);
  text.push_back(',');
  AppendMember(text, "Result", result);
  return text;
}

}  // namespace

std::string ComposeNetworkInfoReply(const SimulatedDevice& device, std::string_view function,
                                    std::string_view result) {
  // The array's order is the order in the reply. The views point into device, which outlives them
  // here.
  const std::array<std::pair<std::string_view, std::string_view>, 8> members = {{
      {"Model", device.model},
      {"DeviceName", device.deviceName},
      {"MAC", device.mac},
      {"DHCP", device.dhcp},
      {"IP", device.ip},
      {"SUBNET", device.subnet},
      {"GATEWAY", device.gateway},
      {"VideoOutput", device.videoOutput},
  }};
  std::string text = OpenReply(function, result);
  text.append(",\"Return\":{");
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) {
      text.push_back(',');
    }
    AppendMember(text, members[i].first, members[i].second);
  }
  text.append("}}");
  return text;
}

std::string ComposeResultReply(std::string_view function, std::string_view result) {
  std::string text = OpenReply(function, result);
  text.push_back('}');
  return text;
}

}  // namespace netlaro::devsim
