#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/output/json_output.h"
#include "cli/output/listed_device_marks.h"
#include "discovery/search_run.h"
#include "platform/network_diagnostics.h"
#include "text/messages.h"

namespace netlaro::cli {

// Everything a diagnosis reports, gathered around one search.
struct DiagnoseFacts {
  const discovery::SearchState& state;  // after the search
  // False when the search could not create its sockets: no step after that ran.
  bool socketsCreated = true;
  int socketCreateError = 0;  // the system's error number when it could not, 0 for none
  std::vector<platform::InterfaceAddress> addresses;  // every IPv4 address of the PC
  platform::DropCounters before;                      // read just before the search
  platform::DropCounters after;                       // and just after it
  std::map<std::string, std::optional<int>, std::less<>> reversePathFilters;  // by interface name
  platform::FirewallState firewall;
  DeviceMarkList marks;  // by record index of state.devices
  // Other programs' sockets on port 80, asked for when a bind found it taken.
  std::vector<platform::PortHolder> portHolders;
  // The system's own text for a socket's error number; without it a failed
  // step is named only by its kind.
  std::function<std::string(int)> socketErrorText;
};

// The report as JSON, with the top-level keys interfaces, datagrams, kernel,
// firewall, hints and devices; a value the system did not give is null.
[[nodiscard]] Json DiagnoseReportJson(const DiagnoseFacts& facts,
                                      text::UiLanguage language = text::kEnglish);

// The same report for a person: sections in the order of the JSON, "unknown"
// where the JSON has null, the devices as the search's table shows them.
[[nodiscard]] std::string DiagnoseReportText(const Json& report, const DiagnoseFacts& facts,
                                             text::UiLanguage language);

}  // namespace netlaro::cli
