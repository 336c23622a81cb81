#include "discovery/search_run.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "discovery/interface_table.h"
#include "discovery/receive_step.h"
#include "protocol/multicast_endpoint.h"
#include "protocol/protocol_constants.h"

namespace netlaro::discovery {
namespace {

// The longest pause between cycles; a reply ends it early. Cancel is seen
// within this.
constexpr std::uint32_t kCycleMilliseconds = 10;
// The first GetNetworkInfo waits this long after ReadyToDiscovery, whatever the
// search interval.
constexpr std::uint64_t kWaitAfterReadyToDiscovery = 1000;

// Where a run stands: how many requests went out, and when the latest did.
struct RunProgress {
  int requestsToSend = 0;
  int requestsSent = 0;
  std::uint64_t latestRequestAt = 0;
};

// How long after the latest request the next step (a request, or the end)
// falls due.
std::uint64_t WaitAfterLatestRequest(const RunProgress& run, std::uint64_t searchInterval) {
  return run.requestsSent == 1 ? kWaitAfterReadyToDiscovery : searchInterval;
}

// The request a cycle at `now` sends, if any. Elapsed-time tests are strict.
std::optional<std::string_view> RequestDue(const RunProgress& run, std::uint64_t now,
                                           std::uint64_t searchInterval) {
  if (run.requestsSent == 0) {
    return protocol::kReadyToDiscoveryRequest;
  }
  if (run.requestsSent >= run.requestsToSend) {
    return std::nullopt;
  }
  if (now - run.latestRequestAt > WaitAfterLatestRequest(run, searchInterval)) {
    return protocol::kGetNetworkInfoRequest;
  }
  return std::nullopt;
}

bool ScheduleEnded(const RunProgress& run, std::uint64_t now, std::uint64_t searchInterval) {
  return run.requestsSent >= run.requestsToSend && now - run.latestRequestAt > searchInterval;
}

// A whole cycle, or less when the next step falls due sooner: the step then
// goes out on time rather than up to a cycle late, and a search lasts its
// 1000 + searchTimes x searchInterval ms.
std::uint32_t PauseLength(const RunProgress& run, std::uint64_t now, std::uint64_t searchInterval) {
  // Strictly more than the wait: the first millisecond past it.
  const std::uint64_t dueAt = run.latestRequestAt + WaitAfterLatestRequest(run, searchInterval) + 1;
  if (dueAt <= now) {
    return kCycleMilliseconds;
  }
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(kCycleMilliseconds, dueAt - now));
}

void SendOnEveryInterface(InterfaceTable& interfaces, SearchCounts& counts,
                          std::string_view request) {
  std::size_t slot = 0;
  for (LocalInterface& entry : UsableInterfaces(interfaces)) {
    // A failed send leaves the others to go out.
    const platform::SocketStatus sent = protocol::SendRequest(entry.endpoint, request);
    InterfaceCounts& interfaceCounts = counts.perInterface[slot++];
    if (sent == platform::SocketStatus::Ok) {
      ++interfaceCounts.requestsSent;
    } else {
      ++interfaceCounts.requestsFailed;
      interfaceCounts.lastSendFailure = sent;
      interfaceCounts.lastSendError =
          entry.endpoint.udpSocket ? entry.endpoint.udpSocket->LastError() : 0;
    }
  }
}

void ResetEndpoints(InterfaceTable& interfaces) {
  for (LocalInterface& entry : interfaces.entries) {
    protocol::CloseMulticastEndpoint(entry.endpoint);
    entry.endpoint = protocol::MulticastEndpoint{};
    entry.setup = protocol::EndpointSetup{};
  }
}

// The creation phase on every interface; on a failure every socket created so
// far is closed and false is answered.
bool CreateEveryEndpointSocket(InterfaceTable& interfaces, platform::UdpSocketFactory& factory) {
  const std::span<LocalInterface> entries = UsableInterfaces(interfaces);
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    if (!protocol::CreateEndpointSocket(entry->endpoint, factory)) {
      for (auto created = entries.begin(); created != entry; ++created) {
        created->endpoint.udpSocket.reset();
      }
      return false;
    }
  }
  return true;
}

}  // namespace

StartOutcome StartSearch(SearchState& state, const SearchSettings& settings,
                         SearchPlatform& platform, SearchHost& host) {
  // Cleared here, before the worker exists: a Cancel that comes between this
  // command and the worker's first cycle must still end the run.
  state.cancelRequested.store(false);
  host.SearchBegan();
  state.settings = settings;
  ClearDeviceTable(state.devices);
  ClearSearchCounts(state.counts);
  ResetEndpoints(state.interfaces);
  BuildInterfaceTable(state.interfaces, platform.addresses);
  FlushInterfaceArpCaches(state.interfaces, platform.arp);

  if (!CreateEveryEndpointSocket(state.interfaces, platform.sockets)) {
    // Ended at once, so that the user can try again once the cause is gone.
    host.SearchEnded();
    return StartOutcome::SocketCreationFailed;
  }
  for (LocalInterface& entry : UsableInterfaces(state.interfaces)) {
    // The search keeps an endpoint whose configuration failed in use.
    entry.setup = protocol::ConfigureEndpoint(entry.endpoint, entry.address,
                                              protocol::EndpointFailurePolicy::RunEveryStep);
  }
  EnlargeReceiveQueues(state.interfaces);
  host.DeviceTableCleared();
  return StartOutcome::Ready;
}

void AbandonSearch(SearchState& state, SearchHost& host) {
  for (LocalInterface& entry : state.interfaces.entries) {
    protocol::CloseMulticastEndpoint(entry.endpoint);
  }
  host.SearchEnded();
}

void CancelSearch(SearchState& state) {
  state.cancelRequested.store(true);
}

void SearchWorker(SearchState& state, SearchPlatform& platform, SearchHost& host) {
  const auto searchInterval = static_cast<std::uint64_t>(state.settings.searchInterval);
  RunProgress run{.requestsToSend = state.settings.searchTimes + 1};

  bool running = true;
  // Until a pause finds every endpoint empty, a reply may be waiting.
  bool repliesMayWait = true;
  while (running) {
    const std::uint64_t now = platform.clock.NowMilliseconds();
    if (const std::optional<std::string_view> request = RequestDue(run, now, searchInterval)) {
      SendOnEveryInterface(state.interfaces, state.counts, *request);
      run.latestRequestAt = now;
      ++run.requestsSent;
      host.RefreshDeviceList();
    }
    if (repliesMayWait) {
      TakeWaitingRepliesFromEveryInterface(state.interfaces, state.devices, state.counts,
                                           platform.diagnostics);
    }
    if (ScheduleEnded(run, now, searchInterval)) {
      running = false;
    }
    if (state.cancelRequested.load()) {
      running = false;
    }
    repliesMayWait = WaitForRepliesOnEveryInterface(state.interfaces, platform.sockets,
                                                    PauseLength(run, now, searchInterval));
  }

  host.RefreshDeviceList();
  // The last use of the state: once the search has ended, the front end may start another.
  AbandonSearch(state, host);
}

}  // namespace netlaro::discovery
