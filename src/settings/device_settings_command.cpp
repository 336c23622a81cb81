#include "settings/device_settings_command.h"

#include <optional>
#include <string_view>

#include "devicelist/device_list.h"
#include "devicelist/gateway_text.h"
#include "devicelist/ipv4_text.h"
#include "discovery/fixed_text.h"
#include "protocol/requests.h"
#include "settings/confirmation_text.h"
#include "settings/pinned_arp_entry.h"
#include "settings/set_network_info_exchange.h"

namespace netlaro::settings {
namespace {

constexpr std::string_view kDhcpOff = "Off";

}  // namespace

std::string IPv4ToText(std::uint32_t value) {
  return devicelist::FormatDottedIpv4(value);
}

SettingOutcome ChangeDeviceSettings(SettingsCommandContext& context, SettingsEditorView& editor,
                                    SettingsPrompt& prompt) {
  editor.BeginSettingCommand();
  SettingOutcome outcome = SettingOutcome::Refused;
  const ValidationResult validation = ValidateNetworkSettings(editor);
  if (!validation.settings) {
    prompt.ShowWarning(validation.failure);
  } else if (validation.settings->row >= context.devices.count) {
    // The list showed a row the table does not hold; nothing to send to.
    prompt.ShowWarning(text::kMsgChooseDevice);
  } else {
    outcome = ApplyNetworkSettings(context, *validation.settings, editor.DeviceNameText(), prompt);
  }
  editor.EndSettingCommand();
  return outcome;
}

SettingOutcome ApplyNetworkSettings(SettingsCommandContext& context, const NetworkSettings& values,
                                    const std::string& nameText, SettingsPrompt& prompt) {
  const discovery::DeviceRecord& record =
      context.devices.records[static_cast<std::size_t>(values.row)];
  const std::string mac(discovery::StoredText(record.mac));
  const std::string oldIp(discovery::StoredText(record.ip));
  const std::uint32_t replyInterface =
      context.policy.replyInterfaceFirst ? record.replyInterfaceAddress : 0;
  // Before the change the device still answers ARP at its old address only.
  if (!context.policy.pinAfterConfirmationOnly) {
    discovery::PinDeviceArpEntry(context.interfaces, context.arp, oldIp, mac);
  }

  SettingsTexts texts{
      .name = nameText,
      .dhcp = std::string(kDhcpOff),
      .ip = IPv4ToText(values.ip),
      .subnet = IPv4ToText(values.mask),
      .gateway = values.gatewayBlank ? std::string() : IPv4ToText(values.gateway),
  };
  if (!prompt.Confirm(ComposeConfirmationText(MakeConfirmation(texts, context.language)))) {
    return SettingOutcome::Cancelled;
  }
  if (texts.gateway.empty()) {
    texts.gateway = devicelist::kBlankGatewayText;
  }
  prompt.SetStatusText("");
  std::optional<PinnedArpEntry> pinned;
  if (context.policy.pinAfterConfirmationOnly) {
    pinned.emplace(context.interfaces, context.arp, oldIp, mac);
  }

  // Validation keeps quotes and control bytes out of the name; a MAC text a
  // device sent with such bytes still must not reach the request.
  const std::optional<std::string> request = protocol::ComposeSetNetworkInfoRequest({
      .deviceName = texts.name,
      .dhcp = texts.dhcp,
      .ip = texts.ip,
      .subnet = texts.subnet,
      .gateway = texts.gateway,
      .mac = mac,
  });
  const ExchangeAnswer answer =
      request ? ExchangeSetNetworkInfoAnswer(*request, context.interfaces, context.sockets,
                                             context.clock, context.diagnostics, replyInterface)
              : ExchangeAnswer::NoAnswer;
  pinned.reset();
  if (answer != ExchangeAnswer::Success) {
    prompt.ShowWarning(text::kMsgSettingFailed);
    return answer == ExchangeAnswer::Failure ? SettingOutcome::DeviceRefused
                                             : SettingOutcome::Failed;
  }
  discovery::UpdateDeviceRecord(context.devices, values.row, texts.name, texts.dhcp, texts.ip,
                                texts.subnet, texts.gateway);
  devicelist::RewriteDeviceRows(context.devices, context.list);
  prompt.SetStatusText(text::GetMessageText(text::kMsgSuccessfullyCompleted, context.language));
  return SettingOutcome::Succeeded;
}

}  // namespace netlaro::settings
