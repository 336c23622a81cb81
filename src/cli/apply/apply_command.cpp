/*
 * Runs `apply` from plan text to exit status: the preview turns the plan into a vector of
 * PlanRowResult, and the later steps change those results in place. The status steers the flow:
 * rows that are Ready are checked for conflicts and sent, and rows that became Applied are
 * verified. Until sending ends, deviceIndex leads into state.devices as the first search left it;
 * verification looks devices up by MAC instead, in the table of a second search.
 */
#include "cli/apply/apply_command.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "cli/apply/apply_address_checks.h"
#include "cli/options/cli_texts.h"
#include "cli/output/device_table_output.h"
#include "cli/output/json_output.h"
#include "cli/output/listed_device_marks.h"
#include "cli/output/program_message.h"
#include "cli/search/device_lookup.h"
#include "cli/set/planned_marks.h"
#include "cli/set/set_command.h"
#include "cli/set/settings_session.h"
#include "cli/set/terminal_settings_prompt.h"
#include "devicelist/editor_fields.h"
#include "devicelist/gateway_text.h"
#include "discovery/device_table.h"
#include "discovery/fixed_text.h"
#include "platform/ipv4_address.h"
#include "settings/device_settings_command.h"
#include "settings/settings_validation.h"

namespace netlaro::cli {

using discovery::StoredText;

// SameSettings and Differences compare these texts character by character with the wanted ones, so
// how a field is read here decides whether a row counts as unchanged or verified. The gateway goes
// through ShownGatewayText; the other fields are taken as stored.
DeviceSettingsTexts OldTexts(const discovery::DeviceRecord& record) {
  return DeviceSettingsTexts{
      std::string(StoredText(record.deviceName)),
      std::string(StoredText(record.ip)),
      std::string(StoredText(record.subnet)),
      std::string(devicelist::ShownGatewayText(StoredText(record.gateway))),
  };
}

namespace {

// The plan's own values; the confirmation of each row is the plan's. The
// plan's conflicts among found devices were settled before; what still
// clashes (this PC's address) is sent only with --force.
class PlanRowPrompt final : public settings::SettingsPrompt {
 public:
  explicit PlanRowPrompt(bool force) : force_(force) {}
  // Keeps the last warning, which ApplyReadyRows turns into the row's note when the settings are
  // refused.
  void ShowWarning(text::MessageId id) override { warning = id; }
  // The clash is recorded even when force lets the sending go on; ApplyReadyRows reads it when the
  // outcome is ClashDeclined.
  bool SendDespiteClash(const settings::AddressClash& found) override {
    clash = found;
    return force_;
  }
  // RunApplyCommand has asked once for the whole plan, or was told to assume yes, so no row asks
  // again.
  bool Confirm(std::string_view) override { return true; }
  void ShowProgress(std::string_view) override {}
  void SetStatusText(std::string_view) override {}

  text::MessageId warning = text::kMsgEmpty;
  std::optional<settings::AddressClash> clash;

 private:
  bool force_;
};

// The name comes from `wanted`, not from the row: an empty name in the plan means keep, and
// PreviewPlan has filled in the device's present name there. The addresses come from the row in
// their parsed form.
settings::DeviceSettings RowSettings(const PlanRowResult& result) {
  return settings::DeviceSettings{result.wanted.name, result.row.ip, result.row.mask,
                                  result.row.gateway};
}

// These words are the status in the JSON output and also the English text that ShownStatus hands
// to Localized, so a changed word reaches both.
const char* StatusText(PlanRowStatus status) {
  switch (status) {
    case PlanRowStatus::Ready:
      return "ready";
    case PlanRowStatus::Refused:
      return "refused";
    case PlanRowStatus::NotFound:
      return "not found";
    case PlanRowStatus::Conflict:
      return "conflict";
    case PlanRowStatus::Applied:
      return "applied";
    case PlanRowStatus::Failed:
      return "failed";
    case PlanRowStatus::NotAttempted:
      return "not attempted";
    case PlanRowStatus::Unchanged:
      return "unchanged";
  }
  return "";
}

std::string Change(std::string_view label, const std::optional<std::string>& old,
                   const std::string& wanted, text::UiLanguage language) {
  const auto shown = [language](std::string_view text) {
    return text.empty() ? Localized("(none)", language) : ShownDeviceText(text);
  };
  std::string text = Localized(label, language) + " ";
  if (old && *old != wanted) {
    text += shown(*old) + " -> ";
  }
  return text + shown(wanted);
}

// An empty gateway stays an empty string here, where the table would show "(none)".
Json SettingsJson(const DeviceSettingsTexts& texts) {
  return Json{
      {"name", texts.name}, {"ip", texts.ip}, {"mask", texts.mask}, {"gateway", texts.gateway}};
}

// The note in English for machine output and in `language` for the table.
void SetNote(PlanRowResult& result, std::string_view english, text::UiLanguage language,
             std::initializer_list<std::string_view> values = {}) {
  // The same values go into both languages. A caller whose value is itself in some language has to
  // replace shownNote afterwards, as VerifyAppliedRows does.
  result.note = Localized(english, text::kEnglish, values);
  result.shownNote = Localized(english, language, values);
}

void SetCatalogueNote(PlanRowResult& result, text::MessageId id, text::UiLanguage language) {
  result.note = text::GetMessageText(id, text::kEnglish);
  result.shownNote = text::GetMessageText(id, language);
}

void MarkConflict(PlanRowResult& result, std::string_view english, text::UiLanguage language,
                  std::initializer_list<std::string_view> values) {
  if (result.status == PlanRowStatus::Ready) {
    result.status = PlanRowStatus::Conflict;
    SetNote(result, english, language, values);
  }
}

// Overwrites the status without looking at it, so callers make sure beforehand that the row is
// still Ready.
void MarkAddressInUse(PlanRowResult& result, const discovery::DeviceRecord& holder,
                      text::UiLanguage language) {
  result.status = PlanRowStatus::Conflict;
  result.note = AddressInUseNote(holder, result.wanted.ip);
  result.shownNote = AddressInUseNote(holder, result.wanted.ip, language);
}

// Works in two passes: first the rows against each other, then the rows against the devices found.
// The second relies on the statuses the first has set, since a row already in conflict will not
// move its device away.
void FindConflicts(std::vector<PlanRowResult>& results, const discovery::DeviceTable& devices,
                   text::UiLanguage language, bool force) {
  // Only rows that would be sent can take an address or move a device.
  std::vector<PlanRowResult*> sendable;
  // The list is filled before any row is marked, so a row that falls into conflict stays in it and
  // its partner is marked too. The pointers hold because `results` is not resized here.
  for (PlanRowResult& result : results) {
    if (result.status == PlanRowStatus::Ready) {
      sendable.push_back(&result);
    }
  }
  for (PlanRowResult* a : sendable) {
    for (PlanRowResult* b : sendable) {
      if (a == b) {
        continue;
      }
      // The loops visit a pair in both orders, so each side names the other's line. One device set
      // twice is reported in preference to one address given twice.
      if (a->deviceIndex == b->deviceIndex) {
        MarkConflict(*a, "line {} sets the same device", language, {std::to_string(b->row.line)});
      } else if (a->row.ip == b->row.ip) {
        MarkConflict(*a, "line {} gives the same IP address", language,
                     {std::to_string(b->row.line)});
      }
    }
  }
  // Force lifts just the check against devices found; clashes between two rows of the plan remain
  // conflicts.
  if (force) {
    return;
  }
  for (PlanRowResult* result : sendable) {
    // Rows are applied in plan order: only an earlier row that will be sent
    // has moved the other device away by the time this one is applied.
    const auto movedAway = [&](int index) {
      return std::any_of(sendable.begin(), sendable.end(), [&](PlanRowResult* row) {
        return row->row.line < result->row.line && row->status == PlanRowStatus::Ready &&
               row->deviceIndex == index && row->row.ip != result->row.ip;
      });
    };
    // The status is tested as well so that a row the first pass marked keeps its note about the
    // other line.
    if (const std::optional<int> holder =
            OtherDeviceAt(devices, result->row.ip, *result->deviceIndex, movedAway);
        holder && result->status == PlanRowStatus::Ready) {
      MarkAddressInUse(*result, devices.records[static_cast<std::size_t>(*holder)], language);
    }
  }
}

// `done` is Ready for a dry run and Applied for a real one; Unchanged is success in both. A row
// with no verification result passes, which is how --no-verify can still end in 0, while verified
// == false fails the run.
int ExitStatus(const std::vector<PlanRowResult>& results, PlanRowStatus done) {
  const bool all = std::all_of(results.begin(), results.end(), [done](const PlanRowResult& result) {
    return (result.status == done || result.status == PlanRowStatus::Unchanged) &&
           result.verified.value_or(true);
  });
  return all ? 0 : kExitSettingFailed;
}

Json MarkCodesJson(const std::vector<devicelist::DeviceMark>& marks) {
  Json codes = Json::array();
  for (const devicelist::DeviceMark mark : marks) {
    codes.push_back(devicelist::MarkCode(mark));
  }
  return codes;
}

bool SameSettings(const DeviceSettingsTexts& a, const DeviceSettingsTexts& b) {
  return a.name == b.name && a.ip == b.ip && a.mask == b.mask && a.gateway == b.gateway;
}

// The status as the table shows it: an applied row says whether it was verified.
std::string ShownStatus(const PlanRowResult& result, text::UiLanguage language) {
  std::string text = Localized(StatusText(result.status), language);
  // An unchanged row was seen with its values by the search itself.
  if (result.verified && result.status != PlanRowStatus::Unchanged) {
    text += Localized(*result.verified ? ", verified" : ", not verified", language);
  }
  return text;
}

void PrintResults(const CliOptions& options, CliStreams& streams,
                  const std::vector<PlanRowResult>& results, text::UiLanguage language) {
  // The rows go to `out` and the summary to `err`, so JSON on `out` is not mixed with prose. The
  // flush brings the rows out before the summary is written.
  streams.out << (options.format == OutputFormat::Json ? FormatPlanJson(results)
                                                       : FormatPlanTable(results, language))
              << std::flush;
  Say(streams.err, ApplySummary(results, options.dryRun, language));
}

// What the device answers where it differs from what the row wanted:
// "ip 10.77.0.9 (planned 10.77.3.1)", joined by ", ".
std::string Differences(const DeviceSettingsTexts& now, const DeviceSettingsTexts& wanted,
                        text::UiLanguage language) {
  // Pairs a label with a pointer to the member, so one loop can compare the same field on both
  // sides and name it.
  const std::pair<std::string_view, std::string DeviceSettingsTexts::*> fields[] = {
      {"name", &DeviceSettingsTexts::name},
      {"ip", &DeviceSettingsTexts::ip},
      {"mask", &DeviceSettingsTexts::mask},
      {"gateway", &DeviceSettingsTexts::gateway}};
  std::string text;
  for (const auto& [label, field] : fields) {
    if (now.*field == wanted.*field) {
      continue;
    }
    const auto shown = [language](const std::string& value) {
      return value.empty() ? Localized("(none)", language) : ShownDeviceText(value);
    };
    text += (text.empty() ? "" : ", ") +
            Localized("{} {} (planned {})", language,
                      {Localized(label, language), shown(now.*field), shown(wanted.*field)});
  }
  return text;
}

// Sends the ready rows in plan order. Answers true when an interrupt stopped
// the run: the row in flight finished, the rows after it are not attempted.
bool ApplyReadyRows(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                    discovery::SearchState& state, CommandInterrupt& interrupt,
                    text::UiLanguage language, std::vector<PlanRowResult>& results) {
  // The verifying search after the rows checks every device at once.
  SettingsSession session(state, platform, streams.err, options.verbose, language, false);
  bool interrupted = false;
  for (PlanRowResult& result : results) {
    if (result.status != PlanRowStatus::Ready) {
      continue;
    }
    // Looked at between rows, so a row being sent is not cut short. The loop goes on instead of
    // breaking off, because the remaining Ready rows still have to become NotAttempted for the
    // printed results.
    if (interrupt.stopRequested.load()) {
      interrupted = true;
      result.status = PlanRowStatus::NotAttempted;
      continue;
    }
    // An earlier row that failed left its device at the address this row wants.
    if (const std::optional<int> holder =
            OtherDeviceAt(state.devices, result.row.ip, *result.deviceIndex);
        holder && !options.force) {
      MarkAddressInUse(result, state.devices.records[static_cast<std::size_t>(*holder)], language);
      continue;
    }
    // A new prompt for each row, so that a warning or clash of an earlier row cannot end up in
    // this row's note.
    PlanRowPrompt prompt(options.force);
    const settings::SettingResult setting = settings::ChangeDeviceSettings(
        session.Context(), state.devices.records[static_cast<std::size_t>(*result.deviceIndex)],
        RowSettings(result), prompt);
    // Has to come before the next turn of the loop, whose OtherDeviceAt check reads the device
    // table in the same `state`.
    KeepSettingResult(state, *result.deviceIndex, setting);
    const settings::SettingOutcome outcome = setting.outcome;
    if (outcome == settings::SettingOutcome::Succeeded) {
      result.status = PlanRowStatus::Applied;
    } else if (outcome == settings::SettingOutcome::ClashDeclined && prompt.clash) {
      result.status = PlanRowStatus::Conflict;
      result.note = ClashNote(*prompt.clash, text::kEnglish);
      result.shownNote = ClashNote(*prompt.clash, language);
    } else if (outcome == settings::SettingOutcome::Refused) {
      result.status = PlanRowStatus::Refused;
      SetCatalogueNote(result, prompt.warning, language);
    } else if (outcome == settings::SettingOutcome::DeviceRefused) {
      result.status = PlanRowStatus::Failed;
      SetNote(result, "the device answered Failure: it did not take the settings", language);
    } else {
      result.status = PlanRowStatus::Failed;
      SetNote(result, "no answer on any interface: the device did not take the settings", language);
    }
  }
  // The flag is read once more for an interrupt that came during the last row. No row is
  // NotAttempted then, but the caller must still end as interrupted and leave out the verifying
  // search.
  return interrupted || interrupt.stopRequested.load();
}

}  // namespace

// Gives one result per plan row, in plan order, also for rows whose device was not found.
// FindConflicts needs that order to tell which devices have moved by the time a row is sent.
std::vector<PlanRowResult> PreviewPlan(const std::vector<PlanRow>& plan,
                                       const discovery::DeviceTable& devices,
                                       text::UiLanguage language, bool force, bool resend) {
  std::vector<PlanRowResult> results;
  for (const PlanRow& row : plan) {
    PlanRowResult result;
    result.row = row;
    // The addresses are written back from their parsed form, so the later text comparisons do not
    // depend on how the plan spelled them. A missing gateway becomes an empty text.
    result.wanted =
        DeviceSettingsTexts{row.name, platform::IPv4ToText(row.ip), platform::IPv4ToText(row.mask),
                            row.gateway ? platform::IPv4ToText(*row.gateway) : std::string()};
    result.deviceIndex = FindDeviceByMac(devices, row.mac);
    if (!result.deviceIndex) {
      result.status = PlanRowStatus::NotFound;
      SetNote(result, "no device with this MAC answered the search", language);
      results.push_back(std::move(result));
      continue;
    }
    const discovery::DeviceRecord& record =
        devices.records[static_cast<std::size_t>(*result.deviceIndex)];
    result.old = OldTexts(record);
    // Must come before the name lock, the validation and SameSettings, which all look at
    // wanted.name. Without it, a plan row that leaves the name empty would be refused for a locked
    // model and could not count as unchanged.
    if (result.wanted.name.empty()) {
      result.wanted.name = result.old->name;
    }
    if (devicelist::IsNameLockedModel(StoredText(record.model)) &&
        result.wanted.name != result.old->name) {
      result.status = PlanRowStatus::Refused;
      SetNote(result, "the device name of model {} cannot be changed", language,
              {ShownDeviceText(StoredText(record.model))});
    } else {
      // Validation goes before the test for unchanged values, so a row with invalid settings is
      // refused even if the device already has them.
      if (const std::optional<text::MessageId> refusal =
              settings::ValidateDeviceSettings(RowSettings(result))) {
        result.status = PlanRowStatus::Refused;
        SetCatalogueNote(result, *refusal, language);
      } else if (!resend && SameSettings(*result.old, result.wanted) &&
                 StoredText(record.dhcp) == "Off") {
        // Every setting sends DHCP off: a device with DHCP on would change.
        result.status = PlanRowStatus::Unchanged;
        // The search has just seen these values. VerifyAppliedRows skips the row, since it is not
        // Applied, so the result set here is the one printed.
        result.verified = true;
      }
    }
    results.push_back(std::move(result));
  }
  // Runs after the loop because it compares rows with each other. An Unchanged row is not
  // sendable, but its device is still in the table, so its address still counts as taken.
  FindConflicts(results, devices, language, force);
  return results;
}

void VerifyAppliedRows(std::vector<PlanRowResult>& results, const discovery::DeviceTable& devices,
                       text::UiLanguage language) {
  for (PlanRowResult& result : results) {
    if (result.status != PlanRowStatus::Applied) {
      continue;
    }
    std::optional<DeviceSettingsTexts> answered;  // of the first record with the MAC
    // Set before looking, so that a device missing from the new table ends as not verified.
    // Leaving it empty would mean that no verifying search ran, and ExitStatus would let the row
    // pass.
    result.verified = false;
    for (const discovery::DeviceRecord& record : discovery::ListedDevices(devices)) {
      // Looks by MAC through all records, not by deviceIndex, which belongs to the earlier table.
      // Several records may carry the same MAC, and one with all the wanted values is enough.
      if (ParseMacArgument(StoredText(record.mac)) != result.row.mac) {
        continue;
      }
      if (SameSettings(OldTexts(record), result.wanted)) {
        result.verified = true;
        break;
      }
      if (!answered) {
        answered = OldTexts(record);
      }
    }
    if (*result.verified) {
      continue;
    }
    if (answered) {
      // The differences contain labels and "(none)", which depend on the language, so they are
      // built twice. SetNote puts the English ones into both notes, and shownNote is then
      // replaced.
      const std::string english = Differences(*answered, result.wanted, text::kEnglish);
      const std::string shown = Differences(*answered, result.wanted, language);
      SetNote(result, "applied, but the device answers with other values: {}", language, {english});
      result.shownNote =
          Localized("applied, but the device answers with other values: {}", language, {shown});
    } else {
      SetNote(result, "applied, but the device did not answer the search that verifies", language);
    }
  }
}

// For 5 rows, of which 3 are applied and verified, 1 is applied but answers with other values and
// 1 is refused, the English line is "5 rows: 3 applied and verified, 0 unchanged, 1 failed, 1
// refused".
std::string ApplySummary(const std::vector<PlanRowResult>& results, bool dryRun,
                         text::UiLanguage language) {
  const auto count = [&results](auto&& predicate) {
    return std::to_string(std::count_if(results.begin(), results.end(), predicate));
  };
  const auto with = [](PlanRowStatus status) {
    return [status](const PlanRowResult& result) { return result.status == status; };
  };
  const std::string_view comma = language == text::kJapanese ? "、" : ", ";
  std::string text = Localized("{} rows: ", language, {std::to_string(results.size())});
  if (dryRun) {
    text += Localized("{} ready", language, {count(with(PlanRowStatus::Ready))});
  } else {
    // `verified` has three states, and an empty one equals neither true nor false. Applied rows
    // therefore fall into separate groups: verified here, failed below when false, and "not
    // verified" when empty, so none is counted twice.
    text += Localized("{} applied and verified", language, {count([](const PlanRowResult& r) {
                        return r.status == PlanRowStatus::Applied && r.verified == true;
                      })});
  }
  text += std::string(comma) +
          Localized("{} unchanged", language, {count(with(PlanRowStatus::Unchanged))});
  if (!dryRun) {
    // A row applied but answering with other values failed as much as one not taken.
    text += std::string(comma) +
            Localized("{} failed", language, {count([](const auto& r) {
                        return r.status == PlanRowStatus::Failed ||
                               (r.status == PlanRowStatus::Applied && r.verified == false);
                      })});
  }
  // The lambdas differ in type, and std::function lets them share one array. The order here is the
  // order in the line.
  const std::pair<const char*, std::function<bool(const PlanRowResult&)>> others[] = {
      {"{} applied, not verified (--no-verify)",
       [](const PlanRowResult& r) { return r.status == PlanRowStatus::Applied && !r.verified; }},
      {"{} refused", with(PlanRowStatus::Refused)},
      {"{} not found", with(PlanRowStatus::NotFound)},
      {"{} in conflict", with(PlanRowStatus::Conflict)},
      {"{} not attempted", with(PlanRowStatus::NotAttempted)},
  };
  for (const auto& [english, predicate] : others) {
    // These outcomes are left out at zero, unlike the counts above, which appear even when they
    // are 0.
    if (const std::string n = count(predicate); n != "0") {
      text += std::string(comma) + Localized(english, language, {n});
    }
  }
  return text;
}

std::string ChangesText(const std::optional<DeviceSettingsTexts>& old,
                        const DeviceSettingsTexts& wanted, text::UiLanguage language) {
  // The member pointer picks the same field from both sides. Without old settings, Change gets no
  // old value and writes just the wanted one.
  const auto change = [&](std::string_view label, std::string DeviceSettingsTexts::*field) {
    return Change(label, old ? std::optional((*old).*field) : std::nullopt, wanted.*field,
                  language);
  };
  return change("name", &DeviceSettingsTexts::name) + ", " +
         change("ip", &DeviceSettingsTexts::ip) + ", " +
         change("mask", &DeviceSettingsTexts::mask) + ", " +
         change("gateway", &DeviceSettingsTexts::gateway);
}

std::string FormatPlanTable(const std::vector<PlanRowResult>& results, text::UiLanguage language) {
  std::ostringstream text;
  for (const PlanRowResult& result : results) {
    text << Localized("line {}", language, {std::to_string(result.row.line)}) << "  "
         << MacArgumentText(result.row.mac) << "  " << ShownStatus(result, language) << "\n";
    text << "    " << ChangesText(result.old, result.wanted, language) << "\n";
    // Falls back to the English note for a row that has no text in the user's language.
    const std::string& note = result.shownNote.empty() ? result.note : result.shownNote;
    if (!note.empty()) {
      text << "    " << note << "\n";
    }
    if (!result.marks.empty()) {
      text << "    " << Localized("marks: ", language) << MarksText(result.marks, language) << "\n";
    }
    if (result.offSubnetAfter) {
      text << "    " << Localized("after the change: ", language)
           << OffSubnetAfterText(*result.offSubnetAfter, language) << "\n";
    }
  }
  return text.str();
}

std::string FormatPlanJson(const std::vector<PlanRowResult>& results) {
  Json rows = Json::array();
  for (const PlanRowResult& result : results) {
    // Every row gets the same keys: null stands for a missing verification or missing old
    // settings, and an empty array for no marks. The note is the English one whatever the user's
    // language, so programs can rely on it.
    rows.push_back(Json{
        {"line", result.row.line},
        {"mac", MacArgumentText(result.row.mac)},
        {"found", result.old.has_value()},
        {"status", StatusText(result.status)},
        {"verified", result.verified ? Json(*result.verified) : Json(nullptr)},
        {"old", result.old ? SettingsJson(*result.old) : Json(nullptr)},
        {"new", SettingsJson(result.wanted)},
        {"note", result.note},
        {"marks", MarkCodesJson(result.marks)},
        {"marks_after", result.offSubnetAfter
                            ? Json::array({devicelist::MarkCode(devicelist::DeviceMark::OffSubnet)})
                            : Json::array()}});
  }
  return JsonDocument(rows);
}

int RunApplyCommand(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                    discovery::SearchState& state, CommandInterrupt& interrupt) {
  // Chosen before the search, because errors in the plan are reported before a search has run.
  const text::UiLanguage planLanguage = ChooseLanguage(options, platform.locale);
  const PlanTextResult planText =
      ReadPlanText(options.planPath, std::cin, kPlanSizeLimit, planLanguage);
  // The plan is read and parsed in full before the network is touched, so a plan that cannot be
  // read costs no search and sends nothing.
  if (!planText.text) {
    Say(streams.err, planText.error);
    return kExitWrongArguments;
  }
  const PlanReadResult plan = ReadPlan(*planText.text, planLanguage);
  if (!plan.rows) {
    Say(streams.err,
        options.planPath + ": " + plan.error + Localized("; nothing was sent", planLanguage));
    return kExitWrongArguments;
  }
  text::UiLanguage language = text::kEnglish;
  if (const int searched =
          SearchBeforeSending(options, platform, streams, state, interrupt, language);
      searched != kExitSearchCompleted) {
    return searched;
  }

  std::vector<PlanRowResult> results =
      PreviewPlan(*plan.rows, state.devices, language, options.force, options.resend);
  // Listed once and used for both the address checks and the marks, so that they judge by the same
  // interfaces.
  const std::vector<platform::InterfaceAddress> pc = platform.diagnostics.ListInterfaceAddresses();
  CheckPlannedAddresses(results, state.devices, pc, platform.neighbours, options.force, streams.err,
                        language);
  const DeviceMarkList marks = MarkListedDevices(state, pc);
  // Holds the marks of devices the plan names, so the advice does not speak of other devices the
  // search listed.
  DeviceMarkList previewMarks;
  for (PlanRowResult& result : results) {
    if (result.deviceIndex) {
      result.marks = marks[static_cast<std::size_t>(*result.deviceIndex)];
      previewMarks.push_back(result.marks);
    }
  }
  // Said first, so that a user who is asked to confirm has read it.
  streams.err << MarkAdviceLines(previewMarks, language);
  if (std::any_of(results.begin(), results.end(),
                  [](const PlanRowResult& result) { return result.offSubnetAfter.has_value(); })) {
    Say(streams.err, OffSubnetAfterAdvice(language));
  }
  // Counted after CheckPlannedAddresses, which can still turn Ready rows into conflicts; the
  // question below must give the number that will really be tried.
  const auto ready = std::count_if(results.begin(), results.end(), [](const PlanRowResult& r) {
    return r.status == PlanRowStatus::Ready;
  });
  // Leaves before the question and before the phase becomes Sending, so a dry run sends no
  // settings. Ready counts as success here.
  if (options.dryRun) {
    PrintResults(options, streams, results, language);
    return ExitStatus(results, PlanRowStatus::Ready);
  }
  // With no ready row there is nothing to confirm, and the run goes on to print its results and
  // exit status. The preview table is written to `err`, which keeps `out` for the final results.
  if (ready > 0 && !options.assumeYes) {
    // The user confirms what the preview shows, on the terminal.
    streams.err << FormatPlanTable(results, language);
    if (!AskYesNo(streams, Localized("Apply the {} ready rows?", language, {std::to_string(ready)}),
                  language)) {
      Say(streams.err, language, "not confirmed; nothing was sent");
      return kExitRefused;
    }
  }

  // Stored before the first row is sent and set back to Searching before the verifying search, so
  // the phase matches the work under way.
  interrupt.phase.store(CommandPhase::Sending);
  if (ApplyReadyRows(options, platform, streams, state, interrupt, language, results)) {
    PrintResults(options, streams, results, language);
    Say(streams.err, language, "interrupted; the row under way was finished, no more was sent");
    return kExitInterrupted;
  }
  // If no row was applied there is nothing to verify, and the second search is skipped.
  const bool anyApplied = std::any_of(results.begin(), results.end(), [](const auto& result) {
    return result.status == PlanRowStatus::Applied;
  });
  if (options.verify && anyApplied) {
    // The devices' word alone is not enough: look at what they answer now.
    interrupt.phase.store(CommandPhase::Searching);
    const int searched = RunSearch(options, platform, streams, state, language);
    if (searched != kExitSearchCompleted) {
      // Nothing seen, nothing verified.
      discovery::ClearDeviceTable(state.devices);
    }
    // Called even when the search did not complete. With the table cleared, the applied rows
    // become verified == false, so the exit status reports a failure; skipping the call would
    // leave them empty, which ExitStatus accepts.
    VerifyAppliedRows(results, state.devices, language);
    if (searched == kExitInterrupted) {
      PrintResults(options, streams, results, language);
      Say(streams.err, language,
          "interrupted during the search that verifies; the rows applied are not verified");
      return kExitInterrupted;
    }
  }
  PrintResults(options, streams, results, language);
  // By now a row still refused, not found, in conflict or failed makes the whole run end with
  // kExitSettingFailed, even if the other rows were applied.
  return ExitStatus(results, PlanRowStatus::Applied);
}

}  // namespace netlaro::cli
