#include "platform/win32/send_arp_neighbour_probe.h"

// clang-format off
#include <winsock2.h>
#include <iphlpapi.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <thread>

namespace netlaro::platform::windows {
namespace {

// Requests in flight at once: enough for a range, few enough for any PC.
constexpr std::size_t kParallelRequests = 64;

ProbeAnswer AskOne(const ProbeTarget& target) {
  ULONG mac[2] = {0, 0};
  ULONG length = 6;
  const DWORD result = SendARP(static_cast<IPAddr>(target.address.NetworkOrder()),
                               static_cast<IPAddr>(target.source.NetworkOrder()), mac, &length);
  ProbeAnswer answer;
  if (result == NO_ERROR && length == 6) {
    std::array<std::uint8_t, 6> bytes{};
    std::memcpy(bytes.data(), mac, bytes.size());
    answer = ProbeAnswer{true, bytes};
  } else if (result == ERROR_BAD_NET_NAME || result == ERROR_GEN_FAILURE ||
             (result == NO_ERROR && length == 0)) {
    answer.probed = true;  // asked, and nobody answered
  }
  return answer;
}

}  // namespace

std::vector<ProbeAnswer> SendArpNeighbourProbe::Probe(std::span<const ProbeTarget> targets,
                                                      std::uint32_t) {
  std::vector<ProbeAnswer> answers(targets.size());
  for (std::size_t start = 0; start < targets.size(); start += kParallelRequests) {
    // 150 targets run as 0 to 63, 64 to 127 and 128 to 149.
    const std::size_t end = std::min(targets.size(), start + kParallelRequests);
    std::vector<std::thread> requests;
    for (std::size_t i = start; i < end; ++i) {
      requests.emplace_back([&answers, &targets, i] { answers[i] = AskOne(targets[i]); });
    }
    for (std::thread& request : requests) {
      request.join();
    }
  }
  return answers;
}

}  // namespace netlaro::platform::windows
