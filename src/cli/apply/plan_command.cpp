#include "cli/apply/plan_command.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "cli/apply/plan_output.h"
#include "cli/apply/range_plan.h"
#include "cli/options/cli_texts.h"
#include "cli/output/program_message.h"
#include "cli/search/device_lookup.h"
#include "cli/set/address_probe.h"
#include "cli/set/planned_marks.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {
namespace {

using platform::Ipv4Address;

// Every IPv4 address of this PC.
std::vector<Ipv4Address> OwnAddresses(platform::AddressTable& table) {
  std::vector<Ipv4Address> own;
  const auto rows = table.ReadAddressRows().value_or(std::vector<platform::AddressRow>{});
  for (const platform::AddressRow& row : rows) {
    own.push_back(row.address);
  }
  return own;
}

// Addresses asked for at once: far below the kernel's default neighbour
// table limit (1024 entries), so that a large plan is asked in rounds.
constexpr std::size_t kProbesPerRound = 512;

// Plans, then asks by ARP whether another host answers at the addresses the
// plan hands out; one that does is left out and the plan made again, until
// every planned address is free or could not be asked. Each round also asks
// for as many addresses after the last planned one, so that a few live hosts
// cost no second round. Says each address passed over, and once those
// handed out that could not be asked.
RangePlanResult PlanAroundLiveHosts(const discovery::DeviceTable& devices,
                                    std::vector<Ipv4Address> taken, const RangePlanRequest& request,
                                    CliPlatform& platform, std::ostream& err,
                                    text::UiLanguage language) {
  const std::vector<FoundDevice> found = FoundDevicesOf(devices);
  const std::vector<platform::InterfaceAddress> pc = platform.diagnostics.ListInterfaceAddresses();
  std::set<Ipv4Address> asked;
  AddressProbeResult unprobed;
  std::map<Ipv4Address, MacBytes> liveHosts;
  const auto sayLiveHostsBelow = [&](std::uint64_t limit) {
    for (const auto& [address, mac] : liveHosts) {
      if (address.HostOrder() < limit) {
        Say(err, Localized("note: ", language) +
                     Localized("skipped: {}", language, {LiveHostText(address, mac, language)}));
      }
    }
  };
  for (;;) {
    RangePlanResult result = PlanRange(found, taken, request, language);
    if (result.outcome != RangePlanOutcome::Planned) {
      sayLiveHostsBelow(std::uint64_t{1} << 32);  // they may be why the range is too small
      return result;
    }
    std::vector<Ipv4Address> toAsk;
    Ipv4Address last = request.first;
    for (const RangePlanRow& row : result.rows) {
      if (!asked.contains(row.ip) && toAsk.size() < kProbesPerRound) {
        toAsk.push_back(row.ip);
        last = std::max(last, row.ip);
      }
    }
    if (toAsk.empty()) {
      // Only the addresses handed out matter, not those asked for ahead.
      const auto notPlanned = [&result](Ipv4Address address) {
        return std::ranges::none_of(
            result.rows, [address](const RangePlanRow& row) { return row.ip == address; });
      };
      std::erase_if(unprobed.noNetwork, notPlanned);
      std::erase_if(unprobed.notAsked, notPlanned);
      // A host asked for ahead but never passed over needs no note.
      sayLiveHostsBelow(std::ranges::max(result.rows, {}, &RangePlanRow::ip).ip.HostOrder());
      err << UnprobedAddressesLine(unprobed, language);
      return result;
    }
    for (std::uint64_t next = std::uint64_t{last.HostOrder()} + 1;
         next <= request.last.HostOrder() &&
         toAsk.size() < std::min(2 * result.rows.size(), kProbesPerRound);
         ++next) {
      const Ipv4Address address = Ipv4Address::FromHostOrder(static_cast<std::uint32_t>(next));
      if (!asked.contains(address)) {
        toAsk.push_back(address);
      }
    }
    asked.insert(toAsk.begin(), toAsk.end());
    const AddressProbeResult probed = ProbeAddresses(toAsk, pc, platform.neighbours);
    std::ranges::copy(probed.noNetwork, std::back_inserter(unprobed.noNetwork));
    std::ranges::copy(probed.notAsked, std::back_inserter(unprobed.notAsked));
    for (const auto& [address, mac] : probed.answered) {
      // A device of the search answers at its own address; the plan knows it.
      if (std::ranges::any_of(found,
                              [&mac](const FoundDevice& device) { return device.mac == mac; })) {
        continue;
      }
      taken.push_back(address);
      liveHosts.emplace(address, mac);
    }
  }
}

// Says, for each row whose device will be off-subnet after the change, where;
// then one line of advice.
void SayOffSubnetRows(const std::vector<RangePlanRow>& rows, const discovery::DeviceTable& devices,
                      CliPlatform& platform, std::ostream& err, text::UiLanguage language) {
  const std::vector<platform::InterfaceAddress> pc = platform.diagnostics.ListInterfaceAddresses();
  bool any = false;
  for (const RangePlanRow& row : rows) {
    const std::optional<int> device = FindDeviceByMac(devices, row.mac);
    if (!device) {
      continue;
    }
    const std::optional<std::string> where =
        OffSubnetAfterChange(devices.records[static_cast<std::size_t>(*device)], row.ip, pc);
    if (where) {
      any = true;
      Say(err, language, "{} at {} will be {}",
          {MacArgumentText(row.mac), platform::IPv4ToText(row.ip),
           OffSubnetAfterText(*where, language)});
    }
  }
  if (any) {
    Say(err, OffSubnetAfterAdvice(language));
  }
}

}  // namespace

int RunPlanCommand(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                   discovery::SearchState& state) {
  const text::UiLanguage language = ChooseLanguage(options, platform.locale);
  // What can be refused without a device is refused before the search.
  if (const std::string error = RangePlanRequestError(options.plan, language); !error.empty()) {
    Say(streams.err, error);
    return kExitWrongArguments;
  }
  if (!options.outputPath.empty()) {
    if (const std::string error = PlanOutputError(options.outputPath, options.force, language);
        !error.empty()) {
      Say(streams.err, error + "; " + Localized("nothing was searched", language));
      return kExitWrongArguments;
    }
  }
  const int searched = RunSearch(options, platform, streams, state, language);
  if (searched == kExitInterrupted) {
    // Devices not yet heard from would hold addresses the plan could give away.
    Say(streams.err, language, "interrupted; no plan was written");
    return searched;
  }
  if (searched != kExitSearchCompleted) {
    return searched;
  }
  const RangePlanResult result =
      PlanAroundLiveHosts(state.devices, OwnAddresses(platform.addresses), options.plan, platform,
                          streams.err, language);
  switch (result.outcome) {
    case RangePlanOutcome::Planned:
      break;
    case RangePlanOutcome::NoMatch:
      Say(streams.err, result.error + " (" + std::to_string(state.devices.count) + "); " +
                           Localized("no plan was written", language));
      return kExitNoDeviceMatches;
    case RangePlanOutcome::WrongRequest:
    case RangePlanOutcome::RangeTooSmall:
      Say(streams.err, result.error + "; " + Localized("no plan was written", language));
      return kExitWrongArguments;
  }
  SayOffSubnetRows(result.rows, state.devices, platform, streams.err, language);
  const std::string csv = FormatRangePlanCsv(result.rows);
  if (options.outputPath.empty()) {
    streams.out << csv << std::flush;
  } else {
    if (const std::string error = WritePlanFile(options.outputPath, csv, language);
        !error.empty()) {
      Say(streams.err, error);
      return kExitWrongArguments;
    }
  }
  Say(streams.err, language,
      "planned {} of {} devices found; check it with: netlaro-cli apply {} --dry-run",
      {std::to_string(result.rows.size()), std::to_string(state.devices.count),
       options.outputPath.empty() ? "PLAN.csv" : options.outputPath});
  return kExitSearchCompleted;
}

}  // namespace netlaro::cli
