#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"

namespace netlaro::cli {

// One row of a plan: the device by its MAC and the settings it is to take.
// Addresses have their first part in the top byte.
struct PlanRow {
  int line = 0;  // where the row starts in the file, from 1
  MacBytes mac{};
  std::string name;  // empty: the device keeps its name
  std::uint32_t ip = 0;
  std::uint32_t mask = 0;
  std::optional<std::uint32_t> gateway;  // none: the blank field
};

struct PlanReadResult {
  std::optional<std::vector<PlanRow>> rows;  // none when the plan is refused
  std::string error;                         // why, naming the line
};

// Reads an RFC 4180 plan (CRLF or LF line ends, fields optionally quoted,
// "" inside quotes for a quote) whose first row is exactly
// mac,name,ip,mask,gateway. Every row needs five fields, a MAC, a name as the
// name field takes it and dotted addresses (the gateway may be empty). Empty
// lines are skipped; a UTF-8 byte-order mark before the header is allowed.
[[nodiscard]] PlanReadResult ReadPlan(std::string_view text);

}  // namespace netlaro::cli
