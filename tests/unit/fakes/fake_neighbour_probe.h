#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/neighbour_probe.h"

namespace netlaro::testing {

// Hosts that answer ARP, by address; every target the
// system could ask for is probed unless `cannotAsk`. Keeps what it was asked.
class FakeNeighbourProbe final : public platform::NeighbourProbe {
 public:
  std::map<platform::Ipv4Address, std::array<std::uint8_t, 6>> hosts;
  bool cannotAsk = false;
  std::vector<std::vector<platform::ProbeTarget>> calls;

  std::vector<platform::ProbeAnswer> Probe(std::span<const platform::ProbeTarget> targets,
                                           std::uint32_t) override {
    calls.emplace_back(targets.begin(), targets.end());
    std::vector<platform::ProbeAnswer> answers;
    for (const platform::ProbeTarget& target : targets) {
      platform::ProbeAnswer& answer = answers.emplace_back();
      answer.probed = !cannotAsk;
      if (const auto host = hosts.find(target.address); !cannotAsk && host != hosts.end()) {
        answer.mac = host->second;
      }
    }
    return answers;
  }
};

}  // namespace netlaro::testing
