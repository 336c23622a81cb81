#include "settings/settings_validation.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace netlaro::settings {
namespace {

using text::MessageId;

constexpr std::uint32_t kAllOnes = 0xFFFFFFFFu;

struct AddressRange {
  std::uint32_t from;
  std::uint32_t to;
};

// The first and last address of each span are refused, as is 0.x, 127.x and
// everything from 224.0.0.0 up.
constexpr std::array<AddressRange, 3> kAcceptedRanges = {{
    {0x01000001u, 0x7EFFFFFEu},
    {0x80000001u, 0xBFFFFFFEu},
    {0xC0000001u, 0xDFFFFFFEu},
}};

// Network or broadcast address of its subnet under `mask`.
bool IsNetworkOrBroadcast(std::uint32_t address, std::uint32_t mask) {
  const std::uint32_t withMask = address | mask;
  return withMask == mask || withMask == kAllOnes;
}

// A mask's one bits must all lead: no IPv4 stack can use 255.0.255.0.
bool IsContiguousMask(std::uint32_t mask) {
  const std::uint32_t zeros = ~mask;
  return (zeros & (zeros + 1)) == 0;
}

}  // namespace

bool IsAcceptedDeviceAddress(platform::Ipv4Address ip) {
  const std::uint32_t value = ip.HostOrder();
  return std::any_of(
      kAcceptedRanges.begin(), kAcceptedRanges.end(),
      [value](const AddressRange& range) { return value >= range.from && value <= range.to; });
}

bool IsSendableDeviceName(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '"' || c == '\\' || byte < 0x20 || byte == 0x7F;
  });
}

std::optional<MessageId> CheckDeviceName(std::string_view name) {
  if (name.empty()) {
    return text::kMsgDeviceNameWrong;
  }
  // The name goes into the request's quoted text unescaped: such a byte would
  // end the text early and let the rest of the name set other fields.
  if (!IsSendableDeviceName(name)) {
    return text::kMsgDeviceNameWrong;
  }
  return std::nullopt;
}

std::optional<MessageId> CheckAddresses(platform::Ipv4Address ip, platform::Ipv4Address mask,
                                        std::optional<platform::Ipv4Address> gateway) {
  // The rules are bit rules on the values, first octet in the top byte.
  const std::uint32_t a = ip.HostOrder();
  const std::uint32_t m = mask.HostOrder();
  // A gateway of 0.0.0.0, none or given, means there is none.
  const std::uint32_t g = gateway.value_or(platform::Ipv4Address()).HostOrder();
  if (!IsAcceptedDeviceAddress(ip)) {
    return text::kMsgIpWrong;
  }
  if (m == 0 || m == kAllOnes || !IsContiguousMask(m)) {
    return text::kMsgSubnetWrong;
  }
  if (IsNetworkOrBroadcast(a, m)) {
    return text::kMsgIpSubnetWrong;
  }
  if (g != 0 && IsNetworkOrBroadcast(g, m)) {
    return text::kMsgGatewaySubnetWrong;
  }
  if (g == a) {
    return text::kMsgIpGatewayWrong;
  }
  if (g != 0 && (g & m) != (a & m)) {
    return text::kMsgIpGatewayWrong;
  }
  return std::nullopt;
}

std::optional<MessageId> ValidateDeviceSettings(const DeviceSettings& values) {
  if (const std::optional<MessageId> refusal = CheckDeviceName(values.name)) {
    return refusal;
  }
  return CheckAddresses(values.ip, values.mask, values.gateway);
}

}  // namespace netlaro::settings
