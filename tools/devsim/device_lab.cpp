#include "device_lab.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "fault_datagrams.h"
#include "platform/ipv4_address.h"
#include "reply_text.h"
#include "request_scan.h"

namespace netlaro::devsim {
namespace {

// Walks kAllFaultKinds rather than the input, which both drops repeats and fixes the order.
std::vector<FaultKind> OnceEach(const std::vector<FaultKind>& faults) {
  std::vector<FaultKind> once;
  for (const FaultKind kind : kAllFaultKinds) {
    if (std::find(faults.begin(), faults.end(), kind) != faults.end()) {
      once.push_back(kind);
    }
  }
  return once;
}

std::optional<NetworkSettings> SettingsOf(const ScannedRequest& request) {
  const auto name = request.Member("DeviceName");
  const auto dhcp = request.Member("DHCP");
  const auto ip = request.Member("IP");
  const auto subnet = request.Member("SUBNET");
  const auto gateway = request.Member("GATEWAY");
  // One absent member refuses the whole set, so that a device never ends up with some settings new
  // and others old.
  if (!name || !dhcp || !ip || !subnet || !gateway) {
    return std::nullopt;
  }
  NetworkSettings settings{std::string(*name), std::string(*dhcp), std::string(*ip),
                           std::string(*subnet), std::string(*gateway)};
  // A device keeps only texts it can send back in a well-formed reply.
  if (SettingsProblem(settings)) {
    return std::nullopt;
  }
  return settings;
}

// Changes only a to z, whatever the locale, so "not-json" becomes "NOT-JSON".
std::string Uppercase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

}  // namespace

// Members are initialised in declaration order, so devicesOnLink_ can take its size from links_;
// the parameter of the same content has been moved from by then.
DeviceLab::DeviceLab(std::vector<LinkInfo> links, std::vector<SimulatedDevice> devices,
                     LabBehaviour behaviour, std::uint64_t seed)
    : links_(std::move(links)),
      devices_(std::move(devices)),
      devicesOnLink_(links_.size()),
      behaviour_(std::move(behaviour)),
      random_(seed) {
  behaviour_.faults = OnceEach(behaviour_.faults);
  for (std::size_t index = 0; index < devices_.size(); ++index) {
    const SimulatedDevice& device = devices_[index];
    if (auto problem = DeviceTextProblem(device)) {
      throw std::invalid_argument("device " + device.mac + ": " + *problem);
    }
    // Names must match exactly. If two links share a name, the first one gets the device.
    const auto link = std::find_if(links_.begin(), links_.end(),
                                   [&](const LinkInfo& info) { return info.name == device.link; });
    if (link == links_.end()) {
      throw std::invalid_argument("device " + device.mac + " sits on unknown link " + device.link);
    }
    devicesOnLink_[static_cast<std::size_t>(link - links_.begin())].push_back(index);
  }
}

std::vector<std::string> DeviceLab::Answer(std::size_t link, std::string_view datagram) {
  std::vector<std::string> answers;
  // This check must come before the handlers, because they index devicesOnLink_ without a bounds
  // check.
  if (link >= links_.size()) {
    return answers;
  }
  const ScannedRequest request = ScanRequest(datagram);
  switch (request.kind) {
    case RequestKind::kGetNetworkInfo:
      AnswerGetNetworkInfo(link, answers);
      break;
    case RequestKind::kReadyToDiscovery:
      if (behaviour_.answerReady) {
        // The reply text does not depend on the device, so it is composed once and copied for each
        // device on the link.
        answers.assign(devicesOnLink_[link].size(),
                       ComposeResultReply(kReadyToDiscovery, kSuccess));
      }
      break;
    case RequestKind::kSetNetworkInfo:
      AnswerSetNetworkInfo(link, request, answers);
      break;
    case RequestKind::kNone:
      break;
  }
  return answers;
}

void DeviceLab::AnswerGetNetworkInfo(std::size_t link, std::vector<std::string>& answers) {
  // kDuplicate acts here instead of in the fault loop below, where it yields no datagram. Devices
  // A and B then answer A, A, B, B.
  const bool twice = std::find(behaviour_.faults.begin(), behaviour_.faults.end(),
                               FaultKind::kDuplicate) != behaviour_.faults.end();
  for (const std::size_t index : devicesOnLink_[link]) {
    answers.push_back(ComposeNetworkInfoReply(devices_[index]));
    if (twice) {
      answers.push_back(answers.back());
    }
  }
  for (const FaultKind kind : behaviour_.faults) {
    if (auto datagram = ComposeFaultDatagram(kind, Stranger(link, kind), random_)) {
      answers.push_back(std::move(*datagram));
    }
  }
}

void DeviceLab::AnswerSetNetworkInfo(std::size_t link, const ScannedRequest& request,
                                     std::vector<std::string>& answers) {
  const auto mac = request.Member("MAC");
  // Silence has to leave before the loop, which answers for every matching device. Without a MAC
  // there is nothing to match.
  if (!mac || behaviour_.setResult == SetResult::kSilent) {
    return;
  }
  const std::optional<NetworkSettings> settings = SettingsOf(request);
  for (const std::size_t index : devicesOnLink_[link]) {
    SimulatedDevice& device = devices_[index];
    // The MAC is compared as text, so another letter case or separator does not match. The loop
    // goes on after a match: devices that share a MAC all change and all answer.
    if (device.mac != *mac) {
      continue;
    }
    const bool takes = settings && behaviour_.setResult == SetResult::kSuccess;
    if (takes) {
      ApplySettings(*settings, device);
    }
    // kForgetful claims success although takes is false. Settings refused by SettingsOf lead to a
    // failure reply in this mode and in kSuccess alike.
    const bool saysSuccess = takes || (settings && behaviour_.setResult == SetResult::kForgetful);
    answers.push_back(ComposeResultReply(kSetNetworkInfo, saysSuccess ? kSuccess : kFailure));
  }
}

SimulatedDevice DeviceLab::Stranger(std::size_t link, FaultKind kind) const {
  const LinkInfo& info = links_.at(link);
  const auto kindNumber = static_cast<unsigned>(
      std::find(kAllFaultKinds.begin(), kAllFaultKinds.end(), kind) - kAllFaultKinds.begin());
  // Links may share a /16 (a lab of ten links does), so each has its own range.
  const std::uint32_t base = (info.address.HostOrder() & 0xFFFF0000u) |
                             ((254u - static_cast<std::uint32_t>(link % 64)) << 8);
  SimulatedDevice stranger;
  stranger.model = "CX-100";
  stranger.deviceName = "FAULT-" + Uppercase(FaultName(kind));
  stranger.dhcp = "Off";
  stranger.subnet = "255.255.0.0";
  stranger.link = info.name;
  // Candidates step by the number of kinds, so that the kinds never meet.
  for (unsigned step = 0;; ++step) {
    const unsigned number = 16 + kindNumber + step * static_cast<unsigned>(kAllFaultKinds.size());
    stranger.ip = platform::IPv4ToText(platform::Ipv4Address::FromHostOrder(base + number));
    char mac[24];
    std::snprintf(mac, sizeof mac, "00-1B-2C-%02X-%02X-%02X",
                  0xF0u | static_cast<unsigned>(link & 0x0Fu), (number >> 8) & 0xFFu,
                  number & 0xFFu);
    stranger.mac = mac;
    if (!IdentityInUse(stranger.ip, stranger.mac) || step > 0xFFFF) {
      return stranger;
    }
  }
}

// Looks at the devices of every link and at their present texts, so an address taken over through
// a settings request counts as in use.
bool DeviceLab::IdentityInUse(std::string_view ip, std::string_view mac) const {
  return std::any_of(devices_.begin(), devices_.end(), [&](const SimulatedDevice& device) {
    return device.ip == ip || device.mac == mac;
  });
}

}  // namespace netlaro::devsim
