#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/plan_reader.h"
#include "cli/search_command.h"
#include "devicelist/device_marks.h"
#include "discovery/device_table.h"
#include "discovery/search_run.h"

namespace netlaro::cli {

// Where a plan row stands: after the preview (Ready, Refused, NotFound,
// Conflict) and after applying (Applied, Failed).
enum class PlanRowStatus { Ready, Refused, NotFound, Conflict, Applied, Failed };

// A device's settings as texts; an empty gateway is no gateway.
struct DeviceSettingsTexts {
  std::string name;
  std::string ip;
  std::string mask;
  std::string gateway;
};

struct PlanRowResult {
  PlanRow row;
  std::optional<int> deviceIndex;          // in the search's device table
  std::optional<DeviceSettingsTexts> old;  // when found
  DeviceSettingsTexts wanted;              // the name filled in when kept
  PlanRowStatus status = PlanRowStatus::Ready;
  std::string note;                           // why a row is refused or in conflict
  std::vector<devicelist::DeviceMark> marks;  // of the device found, as a search shows them
};

// The preview of a plan against the devices a search found: each row found or
// not, refused by the name lock or validation (the catalogue's message in
// `language`), or in conflict: two rows for one device or with one new IP,
// or a new IP that another found device already uses and keeps.
[[nodiscard]] std::vector<PlanRowResult> PreviewPlan(const std::vector<PlanRow>& plan,
                                                     const discovery::DeviceTable& devices,
                                                     shell::UiLanguage language);

// The rows as a table for a terminal, one row per line.
[[nodiscard]] std::string FormatPlanTable(const std::vector<PlanRowResult>& results);

// The rows as one JSON array.
[[nodiscard]] std::string FormatPlanJson(const std::vector<PlanRowResult>& results);

// `apply PLAN.csv`: reads the plan (refusing it whole when malformed), one
// search, the preview, then unless --dry-run one confirmation and the rows
// that are ready, in plan order. Exit status: 0 when every row was (or with
// --dry-run would be) applied; 1 otherwise or when the search cannot run;
// 2 for a malformed plan, an unreadable file or no confirmation; 130
// interrupted during the search.
[[nodiscard]] int RunApplyCommand(const CliOptions& options, CliPlatform& platform,
                                  CliStreams& streams, discovery::SearchState& state,
                                  std::atomic<bool>& pastSearch);

}  // namespace netlaro::cli
