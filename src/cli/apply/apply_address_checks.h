#pragma once

#include <ostream>
#include <vector>

#include "cli/apply/apply_command.h"
#include "discovery/device_table.h"
#include "platform/neighbour_probe.h"
#include "platform/network_diagnostics.h"

namespace netlaro::cli {

// What the preview of `apply` learns from the system about the rows that
// would be sent (their devices found in `devices`), before anything is:
// - each row whose new address another host answers at by ARP (a MAC of no
//   device the search found) is in conflict, naming that MAC; with `force` it
//   stays ready and the answer is only said on `err`;
// - addresses that could not be asked for are said once on `err`;
// - each row whose device will be off-subnet after the change carries the
//   interface's name in `offSubnetAfter`.
void CheckPlannedAddresses(std::vector<PlanRowResult>& results,
                           const discovery::DeviceTable& devices,
                           const std::vector<platform::InterfaceAddress>& pc,
                           platform::NeighbourProbe& probe, bool force, std::ostream& err,
                           text::UiLanguage language);

}  // namespace netlaro::cli
