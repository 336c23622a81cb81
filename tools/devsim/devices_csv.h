#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "simulated_device.h"

namespace netlaro::devsim {

// Reads devices from CSV text. The first row that is not blank names the
// columns: model, name, mac, dhcp, ip, subnet, gateway and link, in any order
// and letter case, and optionally videooutput. Every later row is one device.
// Fields are split at commas, without quoting (no device text may hold a
// double quote anyway); blanks around a field are dropped; blank rows and rows
// that begin with '#' are skipped; CR LF line ends are fine.
//
// Every device must have plain texts that the program lists whole
// (DeviceTextProblem) and sit on one of `links`. On the first fault, answers
// false with `error` naming the line ("line 4: MAC is empty").
[[nodiscard]] bool ReadDevicesCsv(std::string_view text, const std::vector<std::string>& links,
                                  std::vector<SimulatedDevice>& devices, std::string& error);

}  // namespace netlaro::devsim
