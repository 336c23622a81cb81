#include "cli/set/set_command.h"

#include <optional>
#include <string>

#include "cli/apply/apply_command.h"
#include "cli/options/cli_texts.h"
#include "cli/output/listed_device_marks.h"
#include "cli/output/program_message.h"
#include "cli/search/device_lookup.h"
#include "cli/set/address_probe.h"
#include "cli/set/planned_marks.h"
#include "cli/set/settings_session.h"
#include "cli/set/terminal_settings_prompt.h"
#include "devicelist/editor_fields.h"
#include "devicelist/gateway_text.h"
#include "discovery/fixed_text.h"
#include "platform/ipv4_address.h"
#include "settings/address_clash.h"
#include "settings/device_settings_command.h"
#include "settings/settings_validation.h"

namespace netlaro::cli {
namespace {

using discovery::StoredText;

constexpr platform::Ipv4Address kAllOnes = platform::Ipv4Address::FromHostOrder(0xFFFFFFFFu);

// The checks that need no device, so that a wrong value is refused at once
// rather than after a search. What depends on a value left out (the device's
// own) is checked after the search, by the Setting command's validation.
std::optional<text::MessageId> RefusalBeforeSearch(const SetArguments& set) {
  if (set.name && (set.name->empty() || !settings::IsSendableDeviceName(*set.name))) {
    return text::kMsgDeviceNameWrong;
  }
  if (set.ip && !settings::IsAcceptedDeviceAddress(*set.ip)) {
    return text::kMsgIpWrong;
  }
  if (set.mask && (set.mask->IsZero() || *set.mask == kAllOnes)) {
    return text::kMsgSubnetWrong;
  }
  if (set.ip && set.mask) {
    // A gateway kept from the device stands as none until the device is known.
    if (const std::optional<text::MessageId> refusal = settings::CheckAddresses(
            *set.ip, *set.mask, set.clearGateway ? std::nullopt : set.gateway)) {
      return refusal;
    }
  }
  return std::nullopt;
}

// The values to send: the arguments, and the device's own where one is left out.
using SetValues = settings::DeviceSettings;

std::optional<SetValues> ResolveValues(const SetArguments& set,
                                       const discovery::DeviceRecord& record, std::ostream& err,
                                       text::UiLanguage language) {
  const auto own = [&err, language](std::string_view text, std::string_view what,
                                    std::string_view flag) -> std::optional<platform::Ipv4Address> {
    const std::optional<platform::Ipv4Address> value = platform::ParseDottedIpv4(text);
    if (!value) {
      Say(err, language, "the device's {} \"{}\" is no address to keep; give {}",
          {Localized(what, language), ShownDeviceText(text), flag});
    }
    return value;
  };
  SetValues values;
  values.name = set.name.value_or(std::string(StoredText(record.deviceName)));
  const std::optional<platform::Ipv4Address> ip =
      set.ip ? set.ip : own(StoredText(record.ip), "IP address", "--ip");
  const std::optional<platform::Ipv4Address> mask =
      set.mask ? set.mask : own(StoredText(record.subnet), "subnet mask", "--mask");
  if (!ip || !mask) {
    return std::nullopt;
  }
  values.ip = *ip;
  values.mask = *mask;
  if (set.gateway) {
    values.gateway = set.gateway;
  } else if (!set.clearGateway) {
    const std::string_view gateway = devicelist::ShownGatewayText(StoredText(record.gateway));
    if (!gateway.empty()) {
      values.gateway = own(gateway, "gateway", "--gateway A.B.C.D or --gateway none");
      if (!values.gateway) {
        return std::nullopt;
      }
    }
  }
  return values;
}

// Before the question: a new address another host answers at by ARP is
// refused unless --force (answers false, said why); one that cannot be asked
// for, and an address that leaves the device off-subnet, are said.
bool CheckNewAddress(const CliOptions& options, const discovery::DeviceTable& devices,
                     const discovery::DeviceRecord& record, platform::Ipv4Address ip,
                     CliPlatform& platform, std::ostream& err, text::UiLanguage language) {
  const std::vector<platform::InterfaceAddress> pc = platform.diagnostics.ListInterfaceAddresses();
  std::vector<platform::Ipv4Address> pcAddresses;
  for (const platform::InterfaceAddress& entry : pc) {
    pcAddresses.push_back(entry.address);
  }
  // A listed device or this PC at the address is the clash test's to name.
  const bool clashes =
      settings::FindAddressClash(ip, StoredText(record.mac), devices, pcAddresses).has_value();
  if (!clashes && platform::ParseDottedIpv4(StoredText(record.ip)) != ip) {
    const AddressProbeResult probed = ProbeAddresses({&ip, 1}, pc, platform.neighbours);
    const auto answer = probed.answered.find(ip);
    // The device itself may already answer there (a second address of its own).
    if (answer != probed.answered.end() &&
        ParseMacArgument(StoredText(record.mac)) != answer->second) {
      if (!options.force) {
        Say(err, LiveHostText(ip, answer->second, language) +
                     Localized("; nothing was sent (add --force to send anyway)", language));
        return false;
      }
      Say(err, language, "warning: {}; sending anyway (--force)",
          {LiveHostText(ip, answer->second, language)});
    }
    err << UnprobedAddressesLine(probed, language);
  }
  if (const std::optional<std::string> where = OffSubnetAfterChange(record, ip, pc)) {
    Say(err, language, "after the change the device will be {}",
        {OffSubnetAfterText(*where, language)});
    Say(err, OffSubnetAfterAdvice(language));
  }
  return true;
}

// The values as old -> new, as apply's preview shows them, for the lines
// under the confirmation.
std::string ChangesLine(const discovery::DeviceRecord& record, const SetValues& values,
                        text::UiLanguage language) {
  const DeviceSettingsTexts wanted{
      values.name,
      platform::IPv4ToText(values.ip),
      platform::IPv4ToText(values.mask),
      values.gateway ? platform::IPv4ToText(*values.gateway) : std::string(),
  };
  return Localized("changes: ", language) + ChangesText(OldTexts(record), wanted, language) + "\n";
}

}  // namespace

std::string NotVerifiedNote(const settings::SettingResult& result, text::UiLanguage language) {
  if (!result.device) {
    return Localized("the device reported success but did not answer again", language);
  }
  std::string which;
  for (const text::MessageId label : result.differing) {
    which += (which.empty() ? "" : ", ");
    which += text::GetMessageText(label, language);
  }
  return Localized("the device reported success but answers with other values: {}", language,
                   {which});
}

bool CanConfirm(const CliOptions& options, CliStreams& streams, text::UiLanguage language) {
  if (options.assumeYes || options.dryRun || streams.answers != nullptr) {
    return true;
  }
  Say(streams.err, language,
      "standard input is not a terminal, so nothing can be confirmed; add --yes to send without "
      "asking");
  return false;
}

int SearchForSending(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                     discovery::SearchState& state, CommandInterrupt& interrupt,
                     text::UiLanguage language) {
  interrupt.phase.store(CommandPhase::Searching);
  const int searched = RunSearch(options, platform, streams, state, language);
  if (searched == kExitInterrupted) {
    Say(streams.err, language, "interrupted during the search; nothing was sent");
  }
  if (searched != kExitSearchCompleted) {
    return searched;
  }
  // Nothing is sent or pinned before the user confirms.
  interrupt.phase.store(CommandPhase::Asking);
  if (interrupt.stopRequested.load()) {
    Say(streams.err, language, "interrupted; nothing was sent");
    return kExitInterrupted;
  }
  return kExitSearchCompleted;
}

int SearchBeforeSending(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                        discovery::SearchState& state, CommandInterrupt& interrupt,
                        text::UiLanguage& language) {
  language = ChooseLanguage(options, platform.locale);
  if (!CanConfirm(options, streams, language)) {
    return kExitRefused;
  }
  return SearchForSending(options, platform, streams, state, interrupt, language);
}

int RunSetCommand(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                  discovery::SearchState& state, CommandInterrupt& interrupt) {
  const text::UiLanguage language = ChooseLanguage(options, platform.locale);
  if (!CanConfirm(options, streams, language)) {
    return kExitRefused;
  }
  const SetArguments& set = options.set;
  if (const std::optional<text::MessageId> refusal = RefusalBeforeSearch(set)) {
    Say(streams.err,
        text::GetMessageText(*refusal, language) + Localized("; nothing was sent", language));
    return kExitRefused;
  }
  if (const int searched = SearchForSending(options, platform, streams, state, interrupt, language);
      searched != kExitSearchCompleted) {
    return searched;
  }

  const std::optional<int> row = FindDeviceByMac(state.devices, set.mac);
  if (!row) {
    Say(streams.err, language, "no device with MAC {} answered the search",
        {MacArgumentText(set.mac)});
    return kExitNoSuchDevice;
  }
  if (CountDevicesWithMac(state.devices, set.mac) > 1) {
    Say(streams.err, language,
        "warning: more than one device answered with MAC {}; taking the first, at {}",
        {MacArgumentText(set.mac),
         StoredText(state.devices.records[static_cast<std::size_t>(*row)].ip)});
  }
  const discovery::DeviceRecord& record = state.devices.records[static_cast<std::size_t>(*row)];
  const DeviceMarkList marks =
      MarkListedDevices(state, platform.diagnostics.ListInterfaceAddresses());
  for (const devicelist::DeviceMark mark : marks[static_cast<std::size_t>(*row)]) {
    // Said before the question, so the user confirms knowing it.
    Say(streams.err, Localized("note: ", language) + MarkAdvice(mark, language));
  }
  const std::string currentName(StoredText(record.deviceName));
  if (devicelist::IsNameLockedModel(StoredText(record.model)) && set.name &&
      *set.name != currentName) {
    Say(streams.err, language, "the device name of model {} cannot be changed; leave out --name",
        {ShownDeviceText(StoredText(record.model))});
    return kExitRefused;
  }
  const std::optional<SetValues> values = ResolveValues(set, record, streams.err, language);
  if (!values) {
    return kExitRefused;
  }
  if (!CheckNewAddress(options, state.devices, record, values->ip, platform, streams.err,
                       language)) {
    return kExitRefused;
  }

  // Moving the device onto an address another device or this PC answers at
  // would leave two hosts on one address: the command refuses it unless forced.
  SettingsSession session(state, platform, streams.err, options.verbose, language, options.verify);
  TerminalSettingsPrompt prompt(streams, language, options.assumeYes, &interrupt, options.force);
  prompt.SetChanges(ChangesLine(record, *values, language));
  const settings::SettingResult result =
      settings::ChangeDeviceSettings(session.Context(), record, *values, prompt);
  const settings::SettingOutcome outcome = result.outcome;
  KeepSettingResult(state, *row, result);
  if (interrupt.stopRequested.load() && outcome != settings::SettingOutcome::Refused &&
      outcome != settings::SettingOutcome::ClashDeclined) {
    Say(streams.err, language, "interrupted; the exchange under way was finished, as said above");
    return kExitInterrupted;
  }
  switch (outcome) {
    case settings::SettingOutcome::Succeeded:
      return kExitSearchCompleted;
    case settings::SettingOutcome::Failed:
    case settings::SettingOutcome::DeviceRefused:
      return kExitSettingFailed;
    case settings::SettingOutcome::NotVerified:
      Say(streams.err, NotVerifiedNote(result, language));
      return kExitSettingFailed;
    case settings::SettingOutcome::ChangedSinceSearch:
      return kExitSettingFailed;
    case settings::SettingOutcome::Cancelled:
      Say(streams.err, language, "not confirmed; nothing was sent");
      return kExitRefused;
    case settings::SettingOutcome::Refused:
    case settings::SettingOutcome::ClashDeclined:
      break;
  }
  return kExitRefused;
}

}  // namespace netlaro::cli
