#pragma once

#include <cstdint>
#include <string>

#include "devicelist/device_list_view.h"
#include "discovery/device_table.h"
#include "discovery/interface_table.h"
#include "platform/address_table.h"
#include "platform/clock.h"
#include "platform/udp_socket.h"
#include "protocol/diagnostic_sink.h"
#include "settings/settings_editor_view.h"
#include "settings/settings_prompt.h"
#include "settings/settings_validation.h"
#include "text/messages.h"

namespace netlaro::settings {

// How a front end wants the exchange done. The window keeps the defaults: the
// entry pinned before the question and kept, the interfaces in table order.
struct ExchangePolicy {
  // Pin the device's ARP entry only once the user confirmed, and remove the
  // entries pinned when the exchange ends, whatever its outcome.
  bool pinAfterConfirmationOnly = false;
  // Try first the interface the device's search reply came on.
  bool replyInterfaceFirst = false;
};

// What the Setting command works on; all of it belongs to the front end.
struct SettingsCommandContext {
  discovery::DeviceTable& devices;
  const discovery::InterfaceTable& interfaces;  // of the latest search
  devicelist::DeviceListView& list;
  platform::ArpTable& arp;
  platform::UdpSocketFactory& sockets;
  platform::Clock& clock;
  protocol::DiagnosticSink& diagnostics;
  text::UiLanguage language;
  ExchangePolicy policy{};
};

// How a run of the Setting command ended. The user has already been told.
enum class SettingOutcome {
  Refused,        // a validation rule failed: its warning was shown
  Cancelled,      // the user cancelled the confirmation; nothing was sent
  Succeeded,      // the device took the settings; record and rows updated
  Failed,         // no answer on any interface: the failure box was shown
  DeviceRefused,  // the device answered, but not Success: the failure box was shown
};

// The dotted text of a value with its leftmost part in the top byte.
[[nodiscard]] std::string IPv4ToText(std::uint32_t value);

// The Setting command: controls locked, validation, then ApplyNetworkSettings;
// controls released on every path.
SettingOutcome ChangeDeviceSettings(SettingsCommandContext& context, SettingsEditorView& editor,
                                    SettingsPrompt& prompt);

// Everything after a successful validation: ARP entry for the device's
// current address (before or after the confirmation, as the policy says),
// confirmation, request, exchange and its outcome.
SettingOutcome ApplyNetworkSettings(SettingsCommandContext& context, const NetworkSettings& values,
                                    const std::string& nameText, SettingsPrompt& prompt);

}  // namespace netlaro::settings
