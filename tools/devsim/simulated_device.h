#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace netlaro::devsim {

// One simulated device: the texts it reports, exactly as it sends them, and
// the link (interface name) it sits on.
struct SimulatedDevice {
  std::string model;
  std::string deviceName;
  std::string mac;
  std::string dhcp;
  std::string ip;
  std::string subnet;
  std::string gateway;
  std::string videoOutput = "HDMI";
  std::string link;
};

// The settings a SetNetworkInfo request hands to a device.
struct NetworkSettings {
  std::string deviceName;
  std::string dhcp;
  std::string ip;
  std::string subnet;
  std::string gateway;
};

// Longest texts a device keeps: those the program stores whole.
inline constexpr std::size_t kLongestModel = 31;
inline constexpr std::size_t kLongestDeviceName = 31;
inline constexpr std::size_t kLongestMac = 23;
inline constexpr std::size_t kLongestShortText = 15;  // DHCP, IP, SUBNET, GATEWAY
inline constexpr std::size_t kLongestVideoOutput = 31;

// Why `text` cannot travel as a reply value, or none. Replies have no escapes,
// so a double quote or a backslash would break them; control bytes are refused
// too. Bytes above 0x7F pass: device texts are bytes, not characters.
[[nodiscard]] std::optional<std::string> PlainTextProblem(std::string_view text);

// The first reason why the device would not give a well-formed reply that the
// program lists whole, naming the reply key ("MAC is empty"), or none.
[[nodiscard]] std::optional<std::string> DeviceTextProblem(const SimulatedDevice& device);

// The same rules for the texts of a SetNetworkInfo request.
[[nodiscard]] std::optional<std::string> SettingsProblem(const NetworkSettings& settings);

// Stores `settings` in `device`; model, MAC and link stay.
void ApplySettings(const NetworkSettings& settings, SimulatedDevice& device);

}  // namespace netlaro::devsim
