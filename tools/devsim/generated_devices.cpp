#include "generated_devices.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "ipv4_text.h"

namespace netlaro::devsim {
namespace {

struct ModelKind {
  std::string_view model;
  std::string_view videoOutput;
};

constexpr std::array<ModelKind, 2> kModels = {{{"CX-100", "HDMI"}, {"ZD-KR270", "SDI"}}};

// Host part of the slot-th device address in a /16: x.y.1.1 to x.y.1.254, then x.y.2.1, ...
std::uint32_t HostPart(std::uint32_t slot) {
  return ((1 + slot / 254) << 8) | (1 + slot % 254);
}

}  // namespace

std::vector<SimulatedDevice> GenerateDevices(std::size_t count,
                                             const std::vector<LinkInfo>& links) {
  std::vector<SimulatedDevice> devices;
  if (links.empty()) {
    return devices;
  }
  count = std::min(count, kMostGeneratedDevices);
  std::vector<std::uint32_t> nextSlot(links.size(), 0);
  for (std::size_t index = 0; index < count; ++index) {
    const std::size_t linkIndex = index % links.size();
    const LinkInfo& link = links[linkIndex];
    const std::uint32_t network = link.address & 0xFFFF0000u;
    std::uint32_t address = 0;
    do {
      address = network | HostPart(nextSlot[linkIndex]++);
    } while (std::any_of(links.begin(), links.end(),
                         [&](const LinkInfo& other) { return other.address == address; }));

    const auto number = static_cast<unsigned>(index + 1);
    const ModelKind& kind = kModels[index % kModels.size()];
    char name[16];
    std::snprintf(name, sizeof name, "CAM%03u", number);
    char mac[24];
    std::snprintf(mac, sizeof mac, "00-1B-2C-%02X-%02X-%02X", (number >> 16) & 0xFFu,
                  (number >> 8) & 0xFFu, number & 0xFFu);

    SimulatedDevice& device = devices.emplace_back();
    device.model = kind.model;
    device.deviceName = name;
    device.mac = mac;
    device.dhcp = index % 4 == 3 ? "On" : "Off";
    device.ip = Ipv4Text(address);
    device.subnet = "255.255.0.0";
    device.gateway = Ipv4Text(network | 0xFFFEu);
    device.videoOutput = kind.videoOutput;
    device.link = link.name;
  }
  return devices;
}

}  // namespace netlaro::devsim
