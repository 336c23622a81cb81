#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options/argument_values.h"
#include "platform/ipv4_address.h"
#include "text/messages.h"

namespace netlaro::cli {

// One row of a plan: the device by its MAC and the settings it is to take.
struct PlanRow {
  int line = 0;  // where the row starts in the file, from 1
  MacBytes mac{};
  std::string name;  // empty: the device keeps its name
  platform::Ipv4Address ip{};
  platform::Ipv4Address mask{};
  std::optional<platform::Ipv4Address> gateway;  // none: the blank field
};

struct PlanReadResult {
  std::optional<std::vector<PlanRow>> rows;  // none when the plan is refused
  std::string error;                         // why, naming the line, in the language asked
};

// Reads an RFC 4180 plan (CRLF, LF or CR line ends, fields optionally quoted,
// "" inside quotes for a quote) whose first row is mac,name,ip,mask,gateway
// in any letter case. Every row needs five fields, a MAC, a name as the name
// field takes it and dotted addresses (the gateway may be empty). Rows that
// are empty or only commas are skipped; a UTF-8 byte-order mark before the
// header is allowed. A plan without rows, and UTF-16 text, are refused,
// saying why in `language`.
[[nodiscard]] PlanReadResult ReadPlan(std::string_view text,
                                      text::UiLanguage language = text::kEnglish);

// The largest plan read: far above any site's, far below what would exhaust memory.
inline constexpr std::size_t kPlanSizeLimit = 10 * 1024 * 1024;

struct PlanTextResult {
  std::optional<std::string> text;  // none when the plan cannot be read
  std::string error;                // one line: why, in the language asked
};

// The text of a plan from `input`, reading at most `limit` + 1 bytes: more
// than `limit` is refused, as is a read error.
[[nodiscard]] PlanTextResult ReadPlanStream(std::istream& input, std::size_t limit = kPlanSizeLimit,
                                            text::UiLanguage language = text::kEnglish);

// The text of the plan at `path`, or of `standardInput` for "-". A directory
// and a device file are refused before anything is read.
[[nodiscard]] PlanTextResult ReadPlanText(const std::string& path, std::istream& standardInput,
                                          std::size_t limit = kPlanSizeLimit,
                                          text::UiLanguage language = text::kEnglish);

}  // namespace netlaro::cli
