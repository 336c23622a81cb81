#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fault_kind.h"
#include "link_info.h"
#include "request_scan.h"
#include "simulated_device.h"

namespace netlaro::devsim {

// How devices answer SetNetworkInfo when the MAC is theirs.
enum class SetResult {
  kSuccess,    // take well-formed settings and answer "Success" (ill-formed ones: "Failure")
  kFailure,    // answer "Failure" and change nothing
  kSilent,     // change nothing and do not answer
  kForgetful,  // answer "Success" to well-formed settings but keep the old ones
};

struct LabBehaviour {
  bool answerReady = false;  // answer ReadyToDiscovery too
  SetResult setResult = SetResult::kSuccess;
  std::vector<FaultKind> faults;
};

// The devices of every link and what they answer. No sockets: the caller
// hands in each received datagram with the link it came in on and sends what
// comes back.
class DeviceLab {
 public:
  // Every device must sit on one of `links` (by name) and have plain texts
  // (DeviceTextProblem); otherwise throws std::invalid_argument. `seed` makes
  // the random bytes of the not-json fault repeatable.
  DeviceLab(std::vector<LinkInfo> links, std::vector<SimulatedDevice> devices,
            LabBehaviour behaviour, std::uint64_t seed);

  // The datagrams that answer `datagram` received on links()[link], in
  // sending order: the devices' replies in device order, then one datagram
  // per fault. A SetNetworkInfo request changes the matching devices first.
  [[nodiscard]] std::vector<std::string> Answer(std::size_t link, std::string_view datagram);

  // The device that the fault datagram of `kind` describes on links()[link]:
  // its IP and MAC texts are those of no device of the lab.
  [[nodiscard]] SimulatedDevice Stranger(std::size_t link, FaultKind kind) const;

  [[nodiscard]] const std::vector<LinkInfo>& Links() const { return links_; }
  [[nodiscard]] const std::vector<SimulatedDevice>& Devices() const { return devices_; }

 private:
  void AnswerGetNetworkInfo(std::size_t link, std::vector<std::string>& answers);
  void AnswerSetNetworkInfo(std::size_t link, const ScannedRequest& request,
                            std::vector<std::string>& answers);
  [[nodiscard]] bool IdentityInUse(std::string_view ip, std::string_view mac) const;

  std::vector<LinkInfo> links_;
  std::vector<SimulatedDevice> devices_;
  std::vector<std::vector<std::size_t>> devicesOnLink_;  // indices into devices_
  LabBehaviour behaviour_;  // faults once each, in kAllFaultKinds order
  std::mt19937_64 random_;
};

}  // namespace netlaro::devsim
