#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/apply/plan_reader.h"
#include "cli/command_interrupt.h"
#include "cli/options/cli_options.h"
#include "cli/search/search_command.h"
#include "devicelist/device_marks.h"
#include "discovery/device_table.h"
#include "discovery/search_run.h"

namespace netlaro::cli {

// Where a plan row stands: after the preview (Ready, Refused, NotFound,
// Conflict, or Unchanged when the device already has every value, so nothing
// is sent) and after applying (Applied, Failed, or NotAttempted when an
// interrupt stopped the run before its turn).
enum class PlanRowStatus {
  Ready,
  Refused,
  NotFound,
  Conflict,
  Applied,
  Failed,
  NotAttempted,
  Unchanged
};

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
  std::string note;       // why a row is refused or in conflict, in English (machine output)
  std::string shownNote;  // the same in the user's language, for the table
  std::vector<devicelist::DeviceMark> marks;  // of the device found, as a search shows them
  // The interface on which the device will be off-subnet once the row is
  // applied; none when it will not be.
  std::optional<std::string> offSubnetAfter;
  // For an applied row, whether the search after sending found the device
  // with every new value; none when no such search ran.
  std::optional<bool> verified;
};

// The preview of a plan against the devices a search found: each row found or
// not, refused by the name lock or validation (the catalogue's message in
// `language`), unchanged (the device has every value and DHCP off already;
// verified, nothing to send, unless `resend`), or in conflict: two rows for
// one device or with one new IP, or a new IP that another found device
// already uses and keeps (unless `force`).
[[nodiscard]] std::vector<PlanRowResult> PreviewPlan(const std::vector<PlanRow>& plan,
                                                     const discovery::DeviceTable& devices,
                                                     text::UiLanguage language, bool force = false,
                                                     bool resend = false);

// Marks each applied row verified when `devices` (a search after sending)
// holds its MAC with every new value, and not verified otherwise, with a
// note that says what the device answers instead (in `language` for the table).
void VerifyAppliedRows(std::vector<PlanRowResult>& results, const discovery::DeviceTable& devices,
                       text::UiLanguage language = text::kEnglish);

// The line after the table: "30 rows: 28 applied and verified, 2 unchanged,
// 0 failed", and the count of every other outcome that some row has; for a
// dry run, the rows ready and unchanged. No line end.
[[nodiscard]] std::string ApplySummary(const std::vector<PlanRowResult>& results, bool dryRun,
                                       text::UiLanguage language = text::kEnglish);

// The settings a search found the device with.
[[nodiscard]] DeviceSettingsTexts OldTexts(const discovery::DeviceRecord& record);

// "name CAM, ip 10.77.1.9 -> 10.77.1.50, mask ..., gateway (none)": each value
// that changes as old -> new, the others once; without `old`, the new values.
[[nodiscard]] std::string ChangesText(const std::optional<DeviceSettingsTexts>& old,
                                      const DeviceSettingsTexts& wanted,
                                      text::UiLanguage language = text::kEnglish);

// The rows as a table for a terminal, one row per line.
[[nodiscard]] std::string FormatPlanTable(const std::vector<PlanRowResult>& results,
                                          text::UiLanguage language = text::kEnglish);

// The rows as one JSON array.
[[nodiscard]] std::string FormatPlanJson(const std::vector<PlanRowResult>& results);

// `apply PLAN.csv`: reads the plan (refusing it whole when malformed), one
// search, the preview, then unless --dry-run one confirmation and the rows
// that are ready, in plan order, then (unless --no-verify) one more search
// that verifies each applied row. An interrupt while sending lets the row in
// flight finish and sends no more. Exit status: 0 when every row was (or
// with --dry-run would be) applied and verified; 1 otherwise or when the
// search cannot run; 2 for a malformed plan, an unreadable file or no
// confirmation; 130 interrupted (every row's outcome so far is printed).
[[nodiscard]] int RunApplyCommand(const CliOptions& options, CliPlatform& platform,
                                  CliStreams& streams, discovery::SearchState& state,
                                  CommandInterrupt& interrupt);

}  // namespace netlaro::cli
