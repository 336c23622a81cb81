/*
 * Runs one search and wraps it in readings of the system, so that the report can say where replies
 * were lost. The facts gathered before, during and after the search go into a JSON report, which
 * is printed as it is or turned into text. The exit code follows from the search, not from the
 * hints.
 */
#include "cli/diagnose/diagnose_command.h"

#include <algorithm>

#include "cli/diagnose/diagnose_report.h"
#include "cli/options/cli_texts.h"
#include "cli/output/listed_device_marks.h"
#include "cli/output/program_message.h"
#include "discovery/interface_table.h"

namespace netlaro::cli {

int RunDiagnoseCommand(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                       discovery::SearchState& state) {
  const text::UiLanguage language = ChooseLanguage(options, platform.locale);
  // The first drop counters are read while facts is being built, so this has to stay ahead of
  // RunSearch.
  DiagnoseFacts facts{.state = state,
                      .socketsCreated = true,
                      .addresses = {},
                      .before = platform.diagnostics.ReadDropCounters(),
                      .after = {},
                      .reversePathFilters = {},
                      .firewall = {},
                      .marks = {},
                      .portHolders = {},
                      .socketErrorText = [&platform](int errorNumber) {
                        return platform.diagnostics.SocketErrorText(errorNumber);
                      }};
  const int searched = RunSearch(options, platform, streams, state, language);
  // Read straight after the search, so that the difference covers little besides it.
  facts.after = platform.diagnostics.ReadDropCounters();
  facts.addresses = platform.diagnostics.ListInterfaceAddresses();
  for (const platform::InterfaceAddress& address : facts.addresses) {
    // An interface with several addresses comes up several times; the first entry for its name
    // stays.
    facts.reversePathFilters.try_emplace(address.name,
                                         platform.diagnostics.ReversePathFilter(address.name));
  }
  facts.firewall = platform.diagnostics.ReadFirewall();
  // The marks are worked out from the address list, so that has to be filled by now.
  facts.marks = MarkListedDevices(state, facts.addresses);
  const auto entries = discovery::UsableInterfaces(state.interfaces);
  // The holders of the port are looked up only when some bind found it taken.
  if (std::ranges::any_of(entries, [](const discovery::LocalInterface& entry) {
        return entry.setup.bind == platform::SocketStatus::AddressInUse;
      })) {
    facts.portHolders = platform.diagnostics.UdpPortHolders(80);
  }
  // A search that could not create its sockets leaves no endpoint set up at all.
  facts.socketsCreated = !(searched == kExitCannotSearch && state.interfaces.count > 0 &&
                           std::ranges::all_of(entries, [](const discovery::LocalInterface& entry) {
                             // all_of is also true for an empty list, which is why the count is
                             // tested first.
                             return entry.setup.nonBlocking != platform::SocketStatus::Ok;
                           }));
  // The last error number is asked for only after a failure, since it says nothing otherwise.
  facts.socketCreateError = facts.socketsCreated ? 0 : platform.sockets.LastCreateError();

  const Json report = DiagnoseReportJson(facts, language);
  if (options.format == OutputFormat::Json) {
    streams.out << JsonDocument(report);
  } else {
    streams.out << DiagnoseReportText(report, facts, language);
  }
  streams.out.flush();

  // Tested after printing, so an interrupted run still leaves its report on standard output.
  if (searched == kExitInterrupted) {
    Say(streams.err, language, "interrupted: the report is incomplete");
    return kExitInterrupted;
  }
  // Without a single interface the run counts as unable to search, even if RunSearch reported
  // completion.
  return state.interfaces.count > 0 && searched == kExitSearchCompleted ? kExitSearchCompleted
                                                                        : kExitCannotSearch;
}

}  // namespace netlaro::cli
