#include "platform/posix/netlink_neighbour_probe.h"

#include <linux/neighbour.h>
#include <netlink/errno.h>
#include <netlink/netlink.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <thread>
#include <utility>

#include "platform/posix/netlink_handles.h"

namespace netlaro::platform::posix {
namespace {

// How often the neighbour table is read while answers are awaited.
constexpr std::chrono::milliseconds kPollInterval{20};

// States in which the entry holds the hardware address that answered.
constexpr int kAnsweredStates = NUD_REACHABLE | NUD_STALE | NUD_DELAY | NUD_PROBE;

// Done also covers targets that were never asked, so the polling loop skips them.
enum class Pending { Waiting, Done };

NetlinkAddress Destination(Ipv4Address address) {
  const std::uint32_t networkOrder = address.NetworkOrder();
  return NetlinkAddress(nl_addr_build(AF_INET, &networkOrder, sizeof networkOrder));
}

// The entry for the target in the cache, or null.
Neighbour Lookup(nl_cache* cache, const ProbeTarget& target) {
  const NetlinkAddress destination = Destination(target.address);
  if (!destination) {
    return nullptr;
  }
  // The cast is in range because Probe drops unfit indexes first.
  return Neighbour(rtnl_neigh_get(cache, static_cast<int>(target.ifIndex), destination.get()));
}

std::optional<std::array<std::uint8_t, 6>> HardwareAddress(rtnl_neigh* entry) {
  nl_addr* linkLayer = rtnl_neigh_get_lladdr(entry);
  // Other kinds of link have addresses of other lengths, which would not fill or fit the array.
  if (linkLayer == nullptr || nl_addr_get_len(linkLayer) != 6) {
    return std::nullopt;
  }
  std::array<std::uint8_t, 6> mac{};
  std::memcpy(mac.data(), nl_addr_get_binary_addr(linkLayer), mac.size());
  return mac;
}

// Starts the kernel's resolution of the target: true when it took the request.
bool StartResolution(nl_sock* socket, const ProbeTarget& target) {
  const Neighbour request(rtnl_neigh_alloc());
  const NetlinkAddress destination = Destination(target.address);
  if (!request || !destination) {
    return false;
  }
  rtnl_neigh_set_ifindex(request.get(), static_cast<int>(target.ifIndex));
  if (rtnl_neigh_set_dst(request.get(), destination.get()) < 0) {
    return false;
  }
  // An older entry would be trusted for seconds; gone, the kernel asks at once.
  (void)rtnl_neigh_delete(socket, request.get(), 0);
  // No state is claimed here; NTF_USE is what makes the kernel start resolving.
  rtnl_neigh_set_state(request.get(), NUD_NONE);
  rtnl_neigh_set_flags(request.get(), NTF_USE);
  return rtnl_neigh_add(socket, request.get(), NLM_F_CREATE) >= 0;
}

}  // namespace

std::vector<ProbeAnswer> NetlinkNeighbourProbe::Probe(std::span<const ProbeTarget> targets,
                                                      std::uint32_t waitMilliseconds) {
  // Each answer starts as not probed, so an early return reports every target that way.
  std::vector<ProbeAnswer> answers(targets.size());
  const NetlinkSocket socket = ConnectRouteSocket();
  if (!socket) {
    return answers;
  }
  nl_cache* dumped = nullptr;
  if (rtnl_neigh_alloc_cache(socket.get(), &dumped) < 0) {
    return answers;
  }
  const NetlinkCache cache(dumped);
  std::vector<Pending> pending(targets.size(), Pending::Done);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const ProbeTarget& target = targets[i];
    if (target.ifIndex == 0 || std::cmp_greater(target.ifIndex, std::numeric_limits<int>::max())) {
      continue;
    }
    // Must come before StartResolution, which deletes the target's entry whatever its state and
    // would destroy a permanent one.
    if (const Neighbour entry = Lookup(cache.get(), target);
        entry && (rtnl_neigh_get_state(entry.get()) & NUD_PERMANENT) != 0) {
      // Written by hand: the address is taken whatever answers now.
      answers[i] = ProbeAnswer{true, HardwareAddress(entry.get())};
      continue;
    }
    if (StartResolution(socket.get(), target)) {
      answers[i].probed = true;
      pending[i] = Pending::Waiting;
    }
  }

  // Counted from after the requests went out, on a clock that changes of the system time do not
  // move.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  auto waiting = std::count(pending.begin(), pending.end(), Pending::Waiting);
  // The deadline is tested before each sleep, so the wait can overrun by about one interval: with
  // 50 ms the table is read near 20, 40 and 60 ms. With 0 it is not reread at all.
  while (waiting > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollInterval);
    // On failure the answers gathered so far are kept; targets still waiting stay probed without a
    // MAC.
    if (nl_cache_refill(socket.get(), cache.get()) < 0) {
      break;
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
      if (pending[i] != Pending::Waiting) {
        continue;
      }
      const Neighbour entry = Lookup(cache.get(), targets[i]);
      // A missing entry counts as having no state, which matches neither branch, so the target
      // goes on waiting.
      const int state = entry ? rtnl_neigh_get_state(entry.get()) : NUD_NONE;
      if ((state & kAnsweredStates) != 0) {
        answers[i].mac = HardwareAddress(entry.get());
        pending[i] = Pending::Done;
        --waiting;
      } else if ((state & NUD_FAILED) != 0) {
        // The kernel gave up asking: probed stays true and the MAC stays empty.
        pending[i] = Pending::Done;
        --waiting;
      }
    }
  }
  return answers;
}

}  // namespace netlaro::platform::posix
