#include "generated_devices.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

#include "platform/ipv4_address.h"
#include "prefix_mask.h"

namespace netlaro::devsim {
namespace {

struct ModelKind {
  std::string_view model;
  std::string_view videoOutput;
};

constexpr std::array<ModelKind, 2> kModels = {{{"CX-100", "HDMI"}, {"ZD-KR270", "SDI"}}};

// The slot-th device address of a /16: x.y.1.1 to x.y.1.254, then x.y.2.1, ...
// up to x.y.255.254; none beyond.
std::optional<std::uint32_t> AddressInSlot(std::uint32_t network, std::uint32_t slot) {
  constexpr std::uint32_t kSlots = 255 * 254;
  if (slot >= kSlots) {
    return std::nullopt;
  }
  return network | ((1 + slot / 254) << 8) | (1 + slot % 254);
}

// A device address must not be a link's own, nor, for links narrower than the
// /16, lie in that link's subnet, where the hosts that talk to the lab live.
bool TakenByALink(std::uint32_t address, const std::vector<LinkInfo>& links) {
  return std::any_of(links.begin(), links.end(), [&](const LinkInfo& link) {
    const std::uint32_t own = link.address.HostOrder();
    if (address == own) {
      return true;
    }
    const std::uint32_t mask = PrefixMask(link.prefixLength);
    return link.prefixLength > 16 && (address & mask) == (own & mask);
  });
}

}  // namespace

std::vector<SimulatedDevice> GenerateDevices(std::size_t count,
                                             const std::vector<LinkInfo>& links) {
  std::vector<SimulatedDevice> devices;
  if (links.empty()) {
    return devices;
  }
  count = std::min(count, kMostGeneratedDevices);
  // One slot counter per /16, so that links sharing a /16 never share an address.
  std::map<std::uint32_t, std::uint32_t> nextSlot;
  for (std::size_t index = 0; index < count; ++index) {
    const LinkInfo& link = links[index % links.size()];
    const std::uint32_t network = link.address.HostOrder() & 0xFFFF0000u;
    std::optional<std::uint32_t> address;
    do {
      address = AddressInSlot(network, nextSlot[network]++);
    } while (address && TakenByALink(*address, links));
    if (!address) {
      break;  // the /16 is full
    }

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
    device.ip = platform::IPv4ToText(platform::Ipv4Address::FromHostOrder(*address));
    device.subnet = "255.255.0.0";
    device.gateway = platform::IPv4ToText(platform::Ipv4Address::FromHostOrder(network | 0xFFFEu));
    device.videoOutput = kind.videoOutput;
    device.link = link.name;
  }
  return devices;
}

}  // namespace netlaro::devsim
