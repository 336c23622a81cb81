#include "cli/set/address_probe.h"

#include <algorithm>

#include "cli/options/cli_texts.h"
#include "cli/output/program_message.h"
#include "cli/search/device_lookup.h"
#include "devicelist/device_marks.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {
namespace {

// The PC's address whose network holds `address`, where it can be asked for
// there; null when none can.
const platform::InterfaceAddress* ProbingInterface(
    platform::Ipv4Address address, const std::vector<platform::InterfaceAddress>& pc) {
  for (const platform::InterfaceAddress& own : pc) {
    if (own.loopback || !own.up || own.prefixLength >= 31) {
      continue;
    }
    const devicelist::Ipv4Network network{own.address, own.prefixLength};
    if (!devicelist::NetworkHolds(network, address)) {
      continue;
    }
    const std::uint32_t hostBits = 0xFFFFFFFFu >> own.prefixLength;
    const std::uint32_t host = address.HostOrder() & hostBits;
    if (address == own.address || host == 0 || host == hostBits) {
      return nullptr;  // nobody else can answer there
    }
    return &own;
  }
  return nullptr;
}

bool HeldBy(platform::Ipv4Address address, const std::vector<platform::InterfaceAddress>& pc) {
  return std::ranges::any_of(pc, [address](const platform::InterfaceAddress& own) {
    if (own.loopback || !own.up) {
      return false;
    }
    const devicelist::Ipv4Network network{own.address, own.prefixLength};
    return devicelist::NetworkHolds(network, address);
  });
}

// "10.77.3.1", "10.77.3.1 and 10.77.3.2", "10.77.3.1 and 29 more".
std::string AddressList(const std::vector<platform::Ipv4Address>& addresses,
                        text::UiLanguage language) {
  const std::string first = platform::IPv4ToText(addresses.front());
  if (addresses.size() == 1) {
    return first;
  }
  if (addresses.size() == 2) {
    return Localized("{} and {}", language, {first, platform::IPv4ToText(addresses.back())});
  }
  return Localized("{} and {} more", language, {first, std::to_string(addresses.size() - 1)});
}

}  // namespace

AddressProbeResult ProbeAddresses(std::span<const platform::Ipv4Address> addresses,
                                  const std::vector<platform::InterfaceAddress>& pc,
                                  platform::NeighbourProbe& probe) {
  AddressProbeResult result;
  std::vector<platform::ProbeTarget> targets;
  std::vector<platform::Ipv4Address> asked;
  for (const platform::Ipv4Address address : addresses) {
    if (std::ranges::find(asked, address) != asked.end()) {
      continue;
    }
    if (const platform::InterfaceAddress* own = ProbingInterface(address, pc)) {
      targets.push_back({own->ifIndex, own->address, address});
      asked.push_back(address);
    } else if (!HeldBy(address, pc)) {
      result.noNetwork.push_back(address);
    }
  }
  if (targets.empty()) {
    return result;
  }
  const std::vector<platform::ProbeAnswer> answers = probe.Probe(targets, kProbeWaitMilliseconds);
  for (std::size_t i = 0; i < asked.size() && i < answers.size(); ++i) {
    if (!answers[i].probed) {
      result.notAsked.push_back(asked[i]);
    } else if (answers[i].mac) {
      result.answered.emplace(asked[i], *answers[i].mac);
    }
  }
  return result;
}

std::string LiveHostText(platform::Ipv4Address address, const MacBytes& mac,
                         text::UiLanguage language) {
  return Localized("{} answers ARP from {}: another host uses it", language,
                   {platform::IPv4ToText(address), MacArgumentText(mac)});
}

std::string UnprobedAddressesLine(const AddressProbeResult& result, text::UiLanguage language) {
  std::string line;
  if (!result.noNetwork.empty()) {
    line += SaidLine(Localized("note: ", language) +
                     Localized("{} could not be probed by ARP: this PC has no address in that "
                               "network; make sure no other host uses it",
                               language, {AddressList(result.noNetwork, language)}));
  }
  if (!result.notAsked.empty()) {
    line += SaidLine(Localized("note: ", language) +
                     Localized("{} could not be probed by ARP: the system refused to ask (root "
                               "or CAP_NET_ADMIN); make sure no other host uses it",
                               language, {AddressList(result.notAsked, language)}));
  }
  return line;
}

}  // namespace netlaro::cli
