/*
 * Carries one settings change from the command line to a single device picked by its MAC. Control
 * passes through a row of gates, each of which can end the run: an answer must be possible, the
 * search must complete, the MAC must be in the table and a locked name must stay as it is. The
 * search fills `state`, and the later steps read the chosen row from there. What passes goes to
 * ChangeDeviceSettings, whose outcome becomes the exit status.
 */
#include "cli/set_command.h"

#include <optional>
#include <string>

#include "cli/device_lookup.h"
#include "cli/fixed_settings_editor.h"
#include "cli/listed_device_marks.h"
#include "cli/settings_session.h"
#include "cli/terminal_settings_prompt.h"
#include "devicelist/device_list.h"
#include "devicelist/editor_fields.h"
#include "discovery/fixed_text.h"
#include "settings/device_settings_command.h"

namespace netlaro::cli {

bool CanConfirm(const CliOptions& options, CliStreams& streams) {
  // One of the three is enough; the message appears only when none holds, so the caller just
  // returns.
  if (options.assumeYes || options.dryRun || streams.answers != nullptr) {
    return true;
  }
  streams.err << "netlaro-cli: standard input is not a terminal, so nothing can be confirmed; "
                 "add --yes to send without asking\n";
  return false;
}

int SearchBeforeSending(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                        discovery::SearchState& state, std::atomic<bool>& pastSearch,
                        shell::UiLanguage& language) {
  // Checked first, so that a command nobody can confirm ends without a search.
  if (!CanConfirm(options, streams)) {
    return kExitRefused;
  }
  language = ChooseLanguage(options, platform);
  if (const int searched = RunSearch(options, platform, streams, state, language);
      searched != kExitSearchCompleted) {
    return searched;
  }
  // Reached only after a completed search: any other status has returned above with the flag
  // untouched.
  pastSearch.store(true);
  return kExitSearchCompleted;
}

int RunSetCommand(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                  discovery::SearchState& state, std::atomic<bool>& pastSearch) {
  shell::UiLanguage language = shell::kEnglish;
  if (const int searched =
          SearchBeforeSending(options, platform, streams, state, pastSearch, language);
      searched != kExitSearchCompleted) {
    return searched;
  }

  const SetArguments& set = options.set;
  const std::optional<int> row = FindDeviceByMac(state.devices, set.mac);
  // Tests for an empty optional, not for zero: row 0 is the first device.
  if (!row) {
    streams.err << "netlaro-cli: no device with MAC " << MacArgumentText(set.mac)
                << " answered the search\n";
    return kExitNoSuchDevice;
  }
  if (CountDevicesWithMac(state.devices, set.mac) > 1) {
    streams.err << "netlaro-cli: warning: more than one device answered with MAC "
                << MacArgumentText(set.mac) << "; taking the first, at "
                << discovery::StoredText(state.devices.records[static_cast<std::size_t>(*row)].ip)
                << "\n";
  }
  const discovery::DeviceRecord& record = state.devices.records[static_cast<std::size_t>(*row)];
  const DeviceMarkList marks =
      MarkListedDevices(state, platform.diagnostics.ListInterfaceAddresses());
  for (const devicelist::DeviceMark mark : marks[static_cast<std::size_t>(*row)]) {
    // Said before the question, so the user confirms knowing it.
    streams.err << "netlaro-cli: note: " << MarkAdvice(mark) << "\n";
  }
  const std::string currentName(discovery::StoredText(record.deviceName));
  // Repeating the present name is allowed: for a device named A, `--name A` goes on and `--name B`
  // is refused.
  if (devicelist::IsNameLockedModel(discovery::StoredText(record.model)) && set.name &&
      *set.name != currentName) {
    streams.err << "netlaro-cli: the device name of model " << discovery::StoredText(record.model)
                << " cannot be changed; leave out --name\n";
    return kExitRefused;
  }

  // Built after the search, because its constructor fills the device list from `state.devices`.
  SettingsSession session(state, platform, streams.err, options.verbose, language);
  // A missing --name is filled with the current name; address, mask and gateway are handed on as
  // given.
  FixedSettingsEditor editor(*row, set.name.value_or(currentName), set.ip, set.mask, set.gateway);
  TerminalSettingsPrompt prompt(streams, language, options.assumeYes);
  switch (settings::ChangeDeviceSettings(session.Context(), editor, prompt)) {
    case settings::SettingOutcome::Succeeded:
      return kExitSearchCompleted;
    case settings::SettingOutcome::Failed:
      return kExitSettingFailed;
    // Cancelled and Refused share an exit status, but only Cancelled gets a message here.
    case settings::SettingOutcome::Cancelled:
      streams.err << "netlaro-cli: not confirmed; nothing was sent\n";
      return kExitRefused;
    case settings::SettingOutcome::Refused:
      break;
  }
  return kExitRefused;
}

}  // namespace netlaro::cli
