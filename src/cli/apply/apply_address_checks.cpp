/*
 * Asks the network, before any row is sent, whether the new address of a row that moves its device
 * is already answered by a host the search did not find. A first pass over the rows gathers the
 * addresses, one ProbeAddresses call asks for them together, and a second pass settles conflicts
 * and off-subnet marks. Both passes use the same test, so the rows judged are the ones whose
 * addresses were gathered.
 */
#include "cli/apply/apply_address_checks.h"

#include <algorithm>

#include "cli/options/cli_texts.h"
#include "cli/output/program_message.h"
#include "cli/set/address_probe.h"
#include "cli/set/planned_marks.h"
#include "discovery/device_table.h"
#include "discovery/fixed_text.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {
namespace {

// An old address text that does not parse is unequal to the new address, so such a row counts as
// moving.
bool MovesItsDevice(const PlanRowResult& result) {
  return result.status == PlanRowStatus::Ready && result.deviceIndex && result.old &&
         platform::ParseDottedIpv4(result.old->ip) != result.row.ip;
}

bool IsFoundDevice(const discovery::DeviceTable& devices, const MacBytes& mac) {
  const auto records = discovery::ListedDevices(devices);
  return std::any_of(records.begin(), records.end(), [&mac](const discovery::DeviceRecord& r) {
    return ParseMacArgument(discovery::StoredText(r.mac)) == mac;
  });
}

}  // namespace

void CheckPlannedAddresses(std::vector<PlanRowResult>& results,
                           const discovery::DeviceTable& devices,
                           const std::vector<platform::InterfaceAddress>& pc,
                           platform::NeighbourProbe& probe, bool force, std::ostream& err,
                           text::UiLanguage language) {
  std::vector<platform::Ipv4Address> addresses;
  for (const PlanRowResult& result : results) {
    if (MovesItsDevice(result)) {
      addresses.push_back(result.row.ip);
    }
  }
  const AddressProbeResult probed = ProbeAddresses(addresses, pc, probe);
  for (PlanRowResult& result : results) {
    if (!MovesItsDevice(result)) {
      continue;
    }
    // A device of the search answers at its own address; the preview knows it.
    if (const auto answer = probed.answered.find(result.row.ip);
        answer != probed.answered.end() && !IsFoundDevice(devices, answer->second)) {
      if (force) {
        Say(err, language, "warning: line {}: {}; sending anyway (--force)",
            {std::to_string(result.row.line),
             LiveHostText(answer->first, answer->second, language)});
      } else {
        result.status = PlanRowStatus::Conflict;
        result.note = LiveHostText(answer->first, answer->second, text::kEnglish);
        result.shownNote = LiveHostText(answer->first, answer->second, language);
        // Leaves offSubnetAfter unset: a row in conflict is not sent, so its device stays where it
        // is.
        continue;
      }
    }
    result.offSubnetAfter = OffSubnetAfterChange(
        devices.records[static_cast<std::size_t>(*result.deviceIndex)], result.row.ip, pc);
  }
  err << UnprobedAddressesLine(probed, language);
}

}  // namespace netlaro::cli
