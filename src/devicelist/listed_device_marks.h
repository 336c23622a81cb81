#pragma once

#include <vector>

#include "devicelist/device_marks.h"
#include "discovery/search_run.h"
#include "platform/network_diagnostics.h"

namespace netlaro::devicelist {

// The marks of each record of a device table, by record index.
using DeviceMarkList = std::vector<std::vector<DeviceMark>>;

// The marks of every listed device of `state` as its table stands now (sorted
// or not): `addresses` are the PC's addresses, and the off-subnet test uses
// the networks of the interface each device's first accepted reply came on.
// The window and the command line mark their rows with this one function.
[[nodiscard]] DeviceMarkList MarkListedDevices(
    const discovery::SearchState& state, const std::vector<platform::InterfaceAddress>& addresses);

}  // namespace netlaro::devicelist
