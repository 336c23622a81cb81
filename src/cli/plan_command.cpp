#include "cli/plan_command.h"

#include "cli/cli_texts.h"
#include "cli/plan_output.h"
#include "cli/range_plan.h"
#include "protocol/byte_order.h"

namespace netlaro::cli {
namespace {

// Every IPv4 address of this PC, first part in the top byte.
std::vector<std::uint32_t> OwnAddresses(platform::AddressTable& table) {
  std::vector<std::uint32_t> own;
  const auto rows = table.ReadAddressRows().value_or(std::vector<platform::AddressRow>{});
  for (const platform::AddressRow& row : rows) {
    own.push_back(protocol::NetworkToHost32(row.address));
  }
  return own;
}

}  // namespace

int RunPlanCommand(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                   discovery::SearchState& state) {
  const text::UiLanguage language = ChooseLanguage(options, platform);
  // What can be refused without a device is refused before the search.
  if (const std::string error = RangePlanRequestError(options.plan, language); !error.empty()) {
    streams.err << "netlaro-cli: " << error << "\n";
    return kExitWrongArguments;
  }
  if (!options.outputPath.empty()) {
    if (const std::string error = PlanOutputError(options.outputPath, options.force, language);
        !error.empty()) {
      streams.err << "netlaro-cli: " << error << "; " << Localized("nothing was searched", language)
                  << "\n";
      return kExitWrongArguments;
    }
  }
  const int searched = RunSearch(options, platform, streams, state, language);
  if (searched == kExitInterrupted) {
    // Devices not yet heard from would hold addresses the plan could give away.
    streams.err << "netlaro-cli: " << Localized("interrupted; no plan was written", language)
                << "\n";
    return searched;
  }
  if (searched != kExitSearchCompleted) {
    return searched;
  }
  const RangePlanResult result = PlanRange(
      FoundDevicesOf(state.devices), OwnAddresses(platform.addresses), options.plan, language);
  switch (result.outcome) {
    case RangePlanOutcome::Planned:
      break;
    case RangePlanOutcome::NoMatch:
      streams.err << "netlaro-cli: " << result.error << " (" << state.devices.count << "); "
                  << Localized("no plan was written", language) << "\n";
      return kExitNoDeviceMatches;
    case RangePlanOutcome::WrongRequest:
    case RangePlanOutcome::RangeTooSmall:
      streams.err << "netlaro-cli: " << result.error << "; "
                  << Localized("no plan was written", language) << "\n";
      return kExitWrongArguments;
  }
  const std::string csv = FormatRangePlanCsv(result.rows);
  if (options.outputPath.empty()) {
    streams.out << csv << std::flush;
  } else {
    if (const std::string error = WritePlanFile(options.outputPath, csv, language);
        !error.empty()) {
      streams.err << "netlaro-cli: " << error << "\n";
      return kExitWrongArguments;
    }
  }
  streams.err << "netlaro-cli: "
              << Localized(
                     "planned {} of {} devices found; check it with: netlaro-cli apply {} "
                     "--dry-run",
                     language,
                     {std::to_string(result.rows.size()), std::to_string(state.devices.count),
                      options.outputPath.empty() ? "PLAN.csv" : options.outputPath})
              << "\n";
  return kExitSearchCompleted;
}

}  // namespace netlaro::cli
