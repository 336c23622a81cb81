#pragma once

#include <atomic>

#include "discovery/device_table.h"
#include "discovery/interface_table.h"
#include "discovery/search_counts.h"
#include "discovery/search_settings.h"
#include "platform/system_services.h"
#include "protocol/diagnostic_sink.h"

namespace netlaro::discovery {

// The front end of a search: the main window, or the command line. Each call
// returns only when it is done. Which thread calls what:
// - SetSearching(true) and DeleteAllRows: the thread that runs StartSearch
//   (the window thread), before any worker exists;
// - SetSearching(false): StartSearch's thread when the endpoints cannot be
//   created, AbandonSearch's caller, and otherwise the worker as its last step;
// - RefreshDeviceList: the worker, after every request and once at its end.
// The window answers the worker's calls on its own thread: the worker sends a
// synchronous window message and waits for the answer, so every control is
// only ever touched by the window thread.
class SearchHost {
 public:
  virtual ~SearchHost() = default;
  // Brings the shown list and status line up to date with the device table.
  virtual void RefreshDeviceList() = 0;
  // Removes every row of the shown list.
  virtual void DeleteAllRows() = 0;
  // Searching: Search disabled, Cancel enabled, list disabled; idle: the reverse.
  virtual void SetSearching(bool searching) = 0;
};

// The operating-system services a search uses, and where it tells what it does.
struct SearchPlatform : platform::SystemServices {
  protocol::DiagnosticSink& diagnostics;
};

// What a search works on. Owned by the front end for its whole life.
// From StartSearch until the worker's SetSearching(false), the worker owns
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
  SocketCreationFailed,  // show message 29; controls are back to idle
};

// Everything the Search command does before the worker starts: the Cancel flag
// cleared (a Cancel from here on counts, even before the worker's first cycle),
// controls to searching, `settings` taken for the run, device table cleared,
// interface table rebuilt and its ARP caches flushed, one endpoint per
// interface opened, list emptied. The front end reads the settings first
// (ReadSearchSettings, and the command line's flags over them).
[[nodiscard]] StartOutcome StartSearch(SearchState& state, const SearchSettings& settings,
                                       SearchPlatform& platform, SearchHost& host);

// For a front end that decides, after StartSearch, not to run the worker:
// closes the endpoints and returns the controls to idle, as the worker's end does.
void AbandonSearch(SearchState& state, SearchHost& host);

// The Cancel command: asks the running worker to end within one cycle.
void CancelSearch(SearchState& state);

// The search's cycles, on the calling thread, until the schedule ends or
// Cancel is seen; then a last refresh, the endpoints closed, controls idle.
void SearchWorker(SearchState& state, SearchPlatform& platform, SearchHost& host);

}  // namespace netlaro::discovery
