#include "settings/device_settings_command.h"

#include <optional>
#include <string_view>

#include "discovery/fixed_text.h"
#include "discovery/interface_table.h"
#include "platform/ipv4_address.h"
#include "protocol/requests.h"
#include "settings/address_clash.h"
#include "settings/confirmation_text.h"
#include "settings/device_query.h"
#include "settings/pinned_arp_entry.h"
#include "settings/set_network_info_exchange.h"
#include "settings/settings_validation.h"

namespace netlaro::settings {
namespace {

using discovery::StoredText;

constexpr std::string_view kDhcpOff = "Off";

using platform::IPv4ToText;

// An address text as the system reads it; none for a text that is no
// address, and for 255.255.255.255.
std::optional<platform::Ipv4Address> AddressValue(std::string_view text) {
  const platform::Ipv4Address address = platform::InetAddr(text);
  if (address == platform::kInaddrNone) {
    return std::nullopt;
  }
  return address;
}

// A gateway text as a value; none (no gateway) for an empty text and for
// 255.255.255.255, the two ways a device says it has none.
std::optional<platform::Ipv4Address> GatewayValue(std::string_view text) {
  return text.empty() ? std::nullopt : AddressValue(text);
}

// The labels of the values `record` holds otherwise than `wanted`. Addresses
// compare by value, so that a device writing them its own way still matches.
std::vector<text::MessageId> Differences(const discovery::DeviceRecord& record,
                                         const discovery::DeviceRecord& wanted) {
  std::vector<text::MessageId> labels;
  if (StoredText(record.deviceName) != StoredText(wanted.deviceName)) {
    labels.push_back(text::kMsgColumnDeviceName);
  }
  if (StoredText(record.dhcp) != StoredText(wanted.dhcp)) {
    labels.push_back(text::kMsgColumnDhcp);
  }
  const auto address = [&labels](std::string_view a, std::string_view b, text::MessageId label) {
    const std::optional<platform::Ipv4Address> va = AddressValue(a);
    if (va ? va != AddressValue(b) : a != b) {
      labels.push_back(label);
    }
  };
  address(StoredText(record.ip), StoredText(wanted.ip), text::kMsgColumnIp);
  address(StoredText(record.subnet), StoredText(wanted.subnet), text::kMsgColumnSubnet);
  if (GatewayValue(StoredText(record.gateway)) != GatewayValue(StoredText(wanted.gateway))) {
    labels.push_back(text::kMsgColumnGateway);
  }
  return labels;
}

QueryServices Services(const SettingsCommandContext& context) {
  return QueryServices{context.interfaces, context.sockets, context.clock, context.diagnostics};
}

}  // namespace

discovery::DeviceRecord WithSettings(const discovery::DeviceRecord& record,
                                     const DeviceSettings& values) {
  discovery::DeviceRecord changed = record;
  discovery::StoreText(changed.deviceName, values.name);
  discovery::StoreText(changed.dhcp, kDhcpOff);
  discovery::StoreText(changed.ip, IPv4ToText(values.ip));
  discovery::StoreText(changed.subnet, IPv4ToText(values.mask));
  discovery::StoreText(changed.gateway,
                       values.gateway ? IPv4ToText(*values.gateway) : kNoGatewayText);
  return changed;
}

SettingResult ChangeDeviceSettings(SettingsCommandContext& context,
                                   const discovery::DeviceRecord& target,
                                   const DeviceSettings& values, SettingsPrompt& prompt) {
  if (const std::optional<text::MessageId> refusal = ValidateDeviceSettings(values)) {
    prompt.ShowWarning(*refusal);
    return SettingResult{SettingOutcome::Refused, std::nullopt, {}};
  }
  const std::string mac(StoredText(target.mac));
  const std::string oldIp(StoredText(target.ip));

  // The row may be minutes old: a device that changed since would be sent the
  // rest of its row's stale values.
  if (context.policy.freshLook) {
    const std::optional<discovery::DeviceRecord> now = AskDeviceSettings(
        Services(context), mac, target.replyInterfaceAddress, kFreshLookMilliseconds,
        [](const discovery::DeviceRecord&) { return true; });
    if (now && !Differences(*now, target).empty()) {
      return SettingResult{SettingOutcome::ChangedSinceSearch, now, {}};
    }
  }

  // A device keeping its own address moves nowhere, so it creates no clash.
  if (AddressValue(oldIp) != values.ip) {
    if (const std::optional<AddressClash> clash =
            FindAddressClash(values.ip, mac, context.devices, context.pcAddresses);
        clash && !prompt.SendDespiteClash(*clash)) {
      return SettingResult{SettingOutcome::ClashDeclined, std::nullopt, {}};
    }
  }

  // Before the change the device still answers ARP at its old address only.
  if (!context.policy.pinAfterConfirmationOnly) {
    discovery::PinDeviceArpEntry(context.interfaces, context.arp, oldIp, mac);
  }
  SettingsTexts texts{
      .name = values.name,
      .dhcp = std::string(kDhcpOff),
      .ip = IPv4ToText(values.ip),
      .subnet = IPv4ToText(values.mask),
      .gateway = values.gateway ? IPv4ToText(*values.gateway) : std::string(),
  };
  SettingsTexts shown = texts;
  shown.name = prompt.ShownDeviceText(texts.name);
  if (!prompt.Confirm(ComposeConfirmationText(
          MakeConfirmation(shown, prompt.ShownMac(mac), oldIp, context.language)))) {
    return SettingResult{SettingOutcome::Cancelled, std::nullopt, {}};
  }
  if (texts.gateway.empty()) {
    texts.gateway = kNoGatewayText;
  }
  prompt.SetStatusText("");
  prompt.ShowProgress(text::GetMessageText(text::kMsgSendingSettings, context.language));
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
  const ExchangeAnswer exchanged =
      request ? ExchangeSetNetworkInfoAnswer(*request, context.interfaces, context.sockets,
                                             context.clock, context.diagnostics,
                                             target.replyInterfaceAddress)
              : ExchangeAnswer::NoAnswer;
  pinned.reset();
  if (exchanged != ExchangeAnswer::Success) {
    prompt.ShowProgress("");
    prompt.ShowWarning(text::kMsgSettingFailed);
    return SettingResult{exchanged == ExchangeAnswer::Failure ? SettingOutcome::DeviceRefused
                                                              : SettingOutcome::Failed,
                         std::nullopt,
                         {}};
  }

  const discovery::DeviceRecord wanted = WithSettings(target, values);
  SettingResult result{SettingOutcome::Succeeded, wanted, {}};
  if (context.policy.verify) {
    // A device may take a moment to take its new address; it is asked again
    // until it answers with every new value.
    const auto verified = [&wanted](const discovery::DeviceRecord& record) {
      return Differences(record, wanted).empty();
    };
    std::optional<discovery::DeviceRecord> last;
    for (int attempt = 0; attempt < kVerifyTries && !(last && verified(*last)); ++attempt) {
      if (std::optional<discovery::DeviceRecord> answer =
              AskDeviceSettings(Services(context), mac, target.replyInterfaceAddress,
                                kVerifyTryMilliseconds, verified)) {
        last = std::move(answer);
      }
    }
    if (!last || !verified(*last)) {
      prompt.ShowProgress("");
      return SettingResult{SettingOutcome::NotVerified, last,
                           last ? Differences(*last, wanted) : std::vector<text::MessageId>{}};
    }
    result.device = *last;
  }
  prompt.ShowProgress("");
  prompt.SetStatusText(text::GetMessageText(text::kMsgSuccessfullyCompleted, context.language));
  return result;
}

}  // namespace netlaro::settings
