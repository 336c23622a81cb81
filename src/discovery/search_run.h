#pragma once

#include <atomic>

#include "discovery/device_table.h"
#include "discovery/interface_table.h"
#include "discovery/search_counts.h"
#include "discovery/search_settings.h"
#include "platform/address_table.h"
#include "platform/clock.h"
#include "platform/udp_socket.h"
#include "protocol/diagnostic_sink.h"

namespace netlaro::discovery {

// The front end of a search: the main window, or the command line. What the
// search tells it, each call returning only when the front end is done with
// it, and from which thread:
// - SearchBegan and DeviceTableCleared: the thread that runs StartSearch (the
//   window thread), before any worker exists;
// - SearchEnded: StartSearch's thread when the endpoints cannot be created,
//   AbandonSearch's caller, and otherwise the worker as its last step;
// - RefreshDeviceList: the worker, after every request and once at its end.
// The window answers the worker's calls on its own thread: the worker sends a
// synchronous window message and waits for the answer, so every control is
// only ever touched by the window thread.
class SearchHost {
 public:
  virtual ~SearchHost() = default;
  // Brings the shown list and status line up to date with the device table.
  virtual void RefreshDeviceList() = 0;
  // The device table is empty and a run goes ahead: nothing shown of the last
  // search stays.
  virtual void DeviceTableCleared() = 0;
  // A search has begun: no other may start until SearchEnded (the window
  // disables Search and the list, and enables Cancel).
  virtual void SearchBegan() = 0;
  // The search is over, or never got going: another may start.
  virtual void SearchEnded() = 0;
};

// The operating-system services a search uses, and where it tells what it does.
// tool.ini is the front end's to read (ReadSearchSettings).
struct SearchPlatform {
  platform::UdpSocketFactory& sockets;
  platform::AddressTable& addresses;
  platform::ArpTable& arp;
  platform::Clock& clock;
  protocol::DiagnosticSink& diagnostics;
};

// What a search works on. Owned by the front end for its whole life.
// From StartSearch until the worker's SearchEnded, the worker owns
// `interfaces`, `devices` and `settings`: the front end's thread may read them
// only inside a host call the worker made (RefreshDeviceList reads `devices`),
// and writes none. `cancelRequested` is the one member both threads use while
// a worker runs: the front end sets it (CancelSearch), the worker reads it.
struct SearchState {
  // The window's list caps the table; the command line passes its own capacity.
  explicit SearchState(int deviceCapacity = kWindowDeviceCapacity) : devices(deviceCapacity) {}

  InterfaceTable interfaces;
  DeviceTable devices;
  SearchSettings settings;
  std::atomic<bool> cancelRequested{false};
  // What the search counted as it ran, for a report; owned like `devices`.
  SearchCounts counts;
};

enum class StartOutcome {
  Ready,                 // the endpoints are open: run SearchWorker
  SocketCreationFailed,  // an endpoint could not be created; SearchEnded was told
};

// Everything the Search command does before the worker starts: the Cancel flag
// cleared (a Cancel from here on counts, even before the worker's first cycle),
// SearchBegan told, `settings` taken for the run, device table cleared,
// interface table rebuilt and its ARP caches flushed, one endpoint per
// interface opened, DeviceTableCleared told. The front end reads the settings
// first (ReadSearchSettings, and the command line's flags over them).
[[nodiscard]] StartOutcome StartSearch(SearchState& state, const SearchSettings& settings,
                                       SearchPlatform& platform, SearchHost& host);

// For a front end that decides, after StartSearch, not to run the worker:
// closes the endpoints and tells SearchEnded, as the worker's end does.
void AbandonSearch(SearchState& state, SearchHost& host);

// The Cancel command: asks the running worker to end within one cycle.
void CancelSearch(SearchState& state);

// The search's cycles, on the calling thread, until the schedule ends or
// Cancel is seen; then a last refresh, the endpoints closed, SearchEnded told.
void SearchWorker(SearchState& state, SearchPlatform& platform, SearchHost& host);

}  // namespace netlaro::discovery
