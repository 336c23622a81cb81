#include "simulated_device.h"

#include "platform/ipv4_address.h"

namespace netlaro::devsim {
namespace {

enum class TextForm { kAny, kIpv4, kIpv4OrEmpty };

struct FieldRule {
  std::string_view key;  // the reply key, so that messages name what the program sees
  std::size_t longest;
  bool required;
  TextForm form;
};

std::optional<std::string> FieldProblem(const FieldRule& rule, std::string_view text) {
  const std::string key(rule.key);
  if (rule.required && text.empty()) {
    return key + " is empty";
  }
  if (text.size() > rule.longest) {
    return key + " is longer than " + std::to_string(rule.longest) + " bytes";
  }
  if (auto problem = PlainTextProblem(text)) {
    return key + " " + *problem;
  }
  const bool mustBeAddress =
      rule.form == TextForm::kIpv4 || (rule.form == TextForm::kIpv4OrEmpty && !text.empty());
  // Leading zeros are allowed, so that a lab can hold a device that writes them.
  if (mustBeAddress && !platform::ParseDottedIpv4(text, platform::LeadingZeros::Allowed)) {
    return key + " is not a dotted IPv4 address";
  }
  return std::nullopt;
}

// These rules serve both checks, so a device and a request meet the same limits.
constexpr FieldRule kDeviceNameRule{"DeviceName", kLongestDeviceName, false, TextForm::kAny};
constexpr FieldRule kDhcpRule{"DHCP", kLongestShortText, true, TextForm::kAny};
constexpr FieldRule kIpRule{"IP", kLongestShortText, true, TextForm::kIpv4};
constexpr FieldRule kSubnetRule{"SUBNET", kLongestShortText, true, TextForm::kIpv4};
constexpr FieldRule kGatewayRule{"GATEWAY", kLongestShortText, false, TextForm::kIpv4OrEmpty};

std::optional<std::string> FirstProblem(
    std::initializer_list<std::pair<const FieldRule&, std::string_view>> fields) {
  for (const auto& [rule, text] : fields) {
    if (auto problem = FieldProblem(rule, text)) {
      return problem;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PlainTextProblem(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, byte 0xC3 would be -61 and count as below 0x20; the cast makes it 195,
    // which passes.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') {
      return "holds a double quote";
    }
    if (c == '\\') {
      return "holds a backslash";
    }
    if (byte < 0x20 || byte == 0x7F) {
      return "holds a control byte";
    }
  }
  return std::nullopt;
}

std::optional<std::string> DeviceTextProblem(const SimulatedDevice& device) {
  constexpr FieldRule kModelRule{"Model", kLongestModel, true, TextForm::kAny};
  constexpr FieldRule kMacRule{"MAC", kLongestMac, true, TextForm::kAny};
  constexpr FieldRule kVideoOutputRule{"VideoOutput", kLongestVideoOutput, false, TextForm::kAny};
  return FirstProblem({{kModelRule, device.model},
                       {kDeviceNameRule, device.deviceName},
                       {kMacRule, device.mac},
                       {kDhcpRule, device.dhcp},
                       {kIpRule, device.ip},
                       {kSubnetRule, device.subnet},
                       {kGatewayRule, device.gateway},
                       {kVideoOutputRule, device.videoOutput}});
}

std::optional<std::string> SettingsProblem(const NetworkSettings& settings) {
  return FirstProblem({{kDeviceNameRule, settings.deviceName},
                       {kDhcpRule, settings.dhcp},
                       {kIpRule, settings.ip},
                       {kSubnetRule, settings.subnet},
                       {kGatewayRule, settings.gateway}});
}

// Checks nothing itself: the settings have to pass SettingsProblem first, or the device may hold
// texts that break its replies.
void ApplySettings(const NetworkSettings& settings, SimulatedDevice& device) {
  device.deviceName = settings.deviceName;
  device.dhcp = settings.dhcp;
  device.ip = settings.ip;
  device.subnet = settings.subnet;
  device.gateway = settings.gateway;
}

}  // namespace netlaro::devsim
