#include "cli/apply_command.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "cli/device_lookup.h"
#include "cli/device_table_output.h"
#include "cli/fixed_settings_editor.h"
#include "cli/json_output.h"
#include "cli/listed_device_marks.h"
#include "cli/set_command.h"
#include "cli/settings_session.h"
#include "cli/terminal_settings_prompt.h"
#include "devicelist/device_list.h"
#include "devicelist/editor_fields.h"
#include "devicelist/ipv4_text.h"
#include "discovery/fixed_text.h"
#include "settings/device_settings_command.h"
#include "settings/settings_validation.h"

namespace netlaro::cli {
namespace {

using discovery::StoredText;

constexpr std::string_view kNoGatewayText = "255.255.255.255";

DeviceSettingsTexts OldTexts(const discovery::DeviceRecord& record) {
  const std::string_view gateway = StoredText(record.gateway);
  return DeviceSettingsTexts{
      std::string(StoredText(record.deviceName)),
      std::string(StoredText(record.ip)),
      std::string(StoredText(record.subnet)),
      gateway == kNoGatewayText ? std::string() : std::string(gateway),
  };
}

// The plan's own values; the confirmation of each row is the plan's.
class PlanRowPrompt final : public settings::SettingsPrompt {
 public:
  void ShowWarning(shell::MessageId id) override { warning = id; }
  bool Confirm(std::string_view) override { return true; }
  void SetStatusText(std::string_view) override {}
  void ShowSettingFailed() override {}

  shell::MessageId warning = shell::kMsgEmpty;
};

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
  }
  return "";
}

// Device bytes on a terminal: control bytes as \xNN, so they cannot steer it.
std::string Shown(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kDigits[byte >> 4];
      shown += kDigits[byte & 0x0F];
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string Change(std::string_view label, const std::optional<std::string>& old,
                   const std::string& wanted) {
  const auto shown = [](std::string_view text) {
    return text.empty() ? std::string("(none)") : Shown(text);
  };
  std::string text = std::string(label) + " ";
  if (old && *old != wanted) {
    text += shown(*old) + " -> ";
  }
  return text + shown(wanted);
}

Json SettingsJson(const DeviceSettingsTexts& texts) {
  return Json{
      {"name", texts.name}, {"ip", texts.ip}, {"mask", texts.mask}, {"gateway", texts.gateway}};
}

// The first listed device at `ip` (first part in the top byte), or none.
std::optional<int> DeviceUsingAddress(const discovery::DeviceTable& devices, std::uint32_t ip) {
  for (int index = 0; index < devices.count; ++index) {
    if (devicelist::ParseDottedIpv4(
            StoredText(devices.records[static_cast<std::size_t>(index)].ip)) == ip) {
      return index;
    }
  }
  return std::nullopt;
}

void MarkConflict(PlanRowResult& result, const std::string& note) {
  if (result.status == PlanRowStatus::Ready) {
    result.status = PlanRowStatus::Conflict;
    result.note = note;
  }
}

void FindConflicts(std::vector<PlanRowResult>& results, const discovery::DeviceTable& devices) {
  // Only rows that would be sent can take an address or move a device.
  std::vector<PlanRowResult*> sendable;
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
      if (a->deviceIndex == b->deviceIndex) {
        MarkConflict(*a, "line " + std::to_string(b->row.line) + " sets the same device");
      } else if (a->row.ip == b->row.ip) {
        MarkConflict(*a, "line " + std::to_string(b->row.line) + " gives the same IP address");
      }
    }
  }
  for (PlanRowResult* result : sendable) {
    for (int index = 0; index < devices.count; ++index) {
      if (index == *result->deviceIndex) {
        continue;
      }
      const discovery::DeviceRecord& other = devices.records[static_cast<std::size_t>(index)];
      if (devicelist::ParseDottedIpv4(StoredText(other.ip)) != result->row.ip) {
        continue;
      }
      // Rows are applied in plan order: only an earlier row that will be sent
      // has moved the other device away by the time this one is applied.
      const bool moved = std::any_of(sendable.begin(), sendable.end(), [&](PlanRowResult* row) {
        return row->row.line < result->row.line && row->status == PlanRowStatus::Ready &&
               row->deviceIndex == index && row->row.ip != result->row.ip;
      });
      if (!moved) {
        MarkConflict(*result, "device " + Shown(StoredText(other.mac)) + " already uses " +
                                  result->wanted.ip);
      }
    }
  }
}

int ExitStatus(const std::vector<PlanRowResult>& results, PlanRowStatus done) {
  const bool all = std::all_of(results.begin(), results.end(), [done](const PlanRowResult& result) {
    return result.status == done;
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

void PrintResults(const CliOptions& options, CliStreams& streams,
                  const std::vector<PlanRowResult>& results) {
  streams.out << (options.format == OutputFormat::Json ? FormatPlanJson(results)
                                                       : FormatPlanTable(results))
              << std::flush;
}

}  // namespace

std::vector<PlanRowResult> PreviewPlan(const std::vector<PlanRow>& plan,
                                       const discovery::DeviceTable& devices,
                                       shell::UiLanguage language) {
  std::vector<PlanRowResult> results;
  for (const PlanRow& row : plan) {
    PlanRowResult result;
    result.row = row;
    result.wanted = DeviceSettingsTexts{
        row.name, devicelist::FormatDottedIpv4(row.ip), devicelist::FormatDottedIpv4(row.mask),
        row.gateway ? devicelist::FormatDottedIpv4(*row.gateway) : std::string()};
    result.deviceIndex = FindDeviceByMac(devices, row.mac);
    if (!result.deviceIndex) {
      result.status = PlanRowStatus::NotFound;
      result.note = "no device with this MAC answered the search";
      results.push_back(std::move(result));
      continue;
    }
    const discovery::DeviceRecord& record =
        devices.records[static_cast<std::size_t>(*result.deviceIndex)];
    result.old = OldTexts(record);
    if (result.wanted.name.empty()) {
      result.wanted.name = result.old->name;
    }
    if (devicelist::IsNameLockedModel(StoredText(record.model)) &&
        result.wanted.name != result.old->name) {
      result.status = PlanRowStatus::Refused;
      result.note =
          "the device name of model " + Shown(StoredText(record.model)) + " cannot be changed";
    } else {
      FixedSettingsEditor editor(*result.deviceIndex, result.wanted.name, row.ip, row.mask,
                                 row.gateway);
      const settings::ValidationResult validation = settings::ValidateNetworkSettings(editor);
      if (!validation.settings) {
        result.status = PlanRowStatus::Refused;
        result.note = shell::GetMessageText(validation.failure, language);
      }
    }
    results.push_back(std::move(result));
  }
  FindConflicts(results, devices);
  return results;
}

std::string FormatPlanTable(const std::vector<PlanRowResult>& results) {
  std::ostringstream text;
  for (const PlanRowResult& result : results) {
    const std::optional<DeviceSettingsTexts>& old = result.old;
    text << "line " << result.row.line << "  " << MacArgumentText(result.row.mac) << "  "
         << StatusText(result.status) << "\n";
    text << "    "
         << Change("name", old ? std::optional(old->name) : std::nullopt, result.wanted.name)
         << ", " << Change("ip", old ? std::optional(old->ip) : std::nullopt, result.wanted.ip)
         << ", "
         << Change("mask", old ? std::optional(old->mask) : std::nullopt, result.wanted.mask)
         << ", "
         << Change("gateway", old ? std::optional(old->gateway) : std::nullopt,
                   result.wanted.gateway)
         << "\n";
    if (!result.note.empty()) {
      text << "    " << result.note << "\n";
    }
    if (!result.marks.empty()) {
      text << "    marks: " << MarksText(result.marks) << "\n";
    }
  }
  return text.str();
}

std::string FormatPlanJson(const std::vector<PlanRowResult>& results) {
  Json rows = Json::array();
  for (const PlanRowResult& result : results) {
    rows.push_back(Json{{"line", result.row.line},
                        {"mac", MacArgumentText(result.row.mac)},
                        {"found", result.old.has_value()},
                        {"status", StatusText(result.status)},
                        {"old", result.old ? SettingsJson(*result.old) : Json(nullptr)},
                        {"new", SettingsJson(result.wanted)},
                        {"note", result.note},
                        {"marks", MarkCodesJson(result.marks)}});
  }
  return JsonDocument(rows);
}

int RunApplyCommand(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                    discovery::SearchState& state, std::atomic<bool>& pastSearch) {
  const PlanTextResult planText = ReadPlanText(options.planPath, std::cin);
  if (!planText.text) {
    streams.err << "netlaro-cli: " << planText.error << "\n";
    return kExitWrongArguments;
  }
  const PlanReadResult plan = ReadPlan(*planText.text);
  if (!plan.rows) {
    streams.err << "netlaro-cli: " << options.planPath << ": " << plan.error
                << "; nothing was sent\n";
    return kExitWrongArguments;
  }
  shell::UiLanguage language = shell::kEnglish;
  if (const int searched =
          SearchBeforeSending(options, platform, streams, state, pastSearch, language);
      searched != kExitSearchCompleted) {
    return searched;
  }

  std::vector<PlanRowResult> results = PreviewPlan(*plan.rows, state.devices, language);
  const DeviceMarkList marks =
      MarkListedDevices(state, platform.diagnostics.ListInterfaceAddresses());
  DeviceMarkList previewMarks;
  for (PlanRowResult& result : results) {
    if (result.deviceIndex) {
      result.marks = marks[static_cast<std::size_t>(*result.deviceIndex)];
      previewMarks.push_back(result.marks);
    }
  }
  // Said first, so that a user who is asked to confirm has read it.
  streams.err << MarkAdviceLines(previewMarks);
  const auto ready = std::count_if(results.begin(), results.end(), [](const PlanRowResult& r) {
    return r.status == PlanRowStatus::Ready;
  });
  if (options.dryRun) {
    PrintResults(options, streams, results);
    return ExitStatus(results, PlanRowStatus::Ready);
  }
  if (ready > 0 && !options.assumeYes) {
    // The user confirms what the preview shows, on the terminal.
    streams.err << FormatPlanTable(results);
    if (!AskYesNo(streams, "Apply the " + std::to_string(ready) + " ready rows?")) {
      streams.err << "netlaro-cli: not confirmed; nothing was sent\n";
      return kExitRefused;
    }
  }

  SettingsSession session(state, platform, streams.err, options.verbose, language);
  for (PlanRowResult& result : results) {
    if (result.status != PlanRowStatus::Ready) {
      continue;
    }
    // An earlier row that failed left its device at the address this row wants.
    if (const std::optional<int> holder = DeviceUsingAddress(state.devices, result.row.ip);
        holder && holder != result.deviceIndex) {
      result.status = PlanRowStatus::Conflict;
      result.note =
          "device " +
          Shown(StoredText(state.devices.records[static_cast<std::size_t>(*holder)].mac)) +
          " still uses " + result.wanted.ip;
      continue;
    }
    FixedSettingsEditor editor(*result.deviceIndex, result.wanted.name, result.row.ip,
                               result.row.mask, result.row.gateway);
    PlanRowPrompt prompt;
    const settings::SettingOutcome outcome =
        settings::ChangeDeviceSettings(session.Context(), editor, prompt);
    if (outcome == settings::SettingOutcome::Succeeded) {
      result.status = PlanRowStatus::Applied;
    } else if (outcome == settings::SettingOutcome::Refused) {
      result.status = PlanRowStatus::Refused;
      result.note = shell::GetMessageText(prompt.warning, language);
    } else {
      result.status = PlanRowStatus::Failed;
      result.note = shell::GetMessageText(shell::kMsgSettingFailed, language);
    }
  }
  PrintResults(options, streams, results);
  return ExitStatus(results, PlanRowStatus::Applied);
}

}  // namespace netlaro::cli
