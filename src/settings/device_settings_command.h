#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "discovery/device_table.h"
#include "discovery/interface_table.h"
#include "platform/address_table.h"
#include "platform/clock.h"
#include "platform/udp_socket.h"
#include "protocol/diagnostic_sink.h"
#include "settings/device_settings.h"
#include "settings/settings_prompt.h"
#include "text/messages.h"

namespace netlaro::settings {

// How a front end wants the command done.
struct ExchangePolicy {
  // Pin the device's ARP entry only once the user confirmed, and remove the
  // entries pinned when the exchange ends, whatever its outcome. Otherwise it
  // is pinned before the question and kept.
  bool pinAfterConfirmationOnly = false;
  // Before the confirmation, ask the device for its settings: when they are
  // no longer those of its record, nothing is sent.
  bool freshLook = false;
  // After a success answer, ask the device again until it answers with every
  // new value.
  bool verify = true;
};

// What the Setting command works on; all of it belongs to the front end.
struct SettingsCommandContext {
  const discovery::DeviceTable& devices;           // the listed devices, for the clash check
  const discovery::InterfaceTable& interfaces;     // of the latest search
  std::vector<platform::Ipv4Address> pcAddresses;  // this PC's addresses
  platform::ArpTable& arp;
  platform::UdpSocketFactory& sockets;
  platform::Clock& clock;
  protocol::DiagnosticSink& diagnostics;
  text::UiLanguage language;
  ExchangePolicy policy{};
};

// How a run of the Setting command ended.
enum class SettingOutcome {
  Refused,             // a validation rule failed: its warning was shown
  ClashDeclined,       // the address clashes and the user kept it from being sent
  Cancelled,           // the user cancelled the confirmation; nothing was sent
  ChangedSinceSearch,  // the device no longer holds its record's settings; nothing was sent
  Succeeded,           // the device took the settings (and answers with them, when verified)
  NotVerified,         // the device answered Success but then other values, or nothing
  Failed,              // no answer on any interface: the failure box was shown
  DeviceRefused,       // the device answered, but not Success: the failure box was shown
};

// What happened, for the front end to show and to rewrite its rows from.
struct SettingResult {
  SettingOutcome outcome = SettingOutcome::Refused;
  // The device's settings as far as the command learned them: its fresh
  // answer (ChangedSinceSearch), its new values (Succeeded), or its last
  // answer (NotVerified; none when it did not answer again).
  std::optional<discovery::DeviceRecord> device;
  // For NotVerified with an answer: the labels (kMsgColumnDeviceName,
  // kMsgColumnDhcp, kMsgColumnIp, kMsgColumnSubnet, kMsgColumnGateway) of the
  // values it answers otherwise than sent.
  std::vector<text::MessageId> differing;
};

// The verification's tries, each ended at once by an answer with every new value.
inline constexpr int kVerifyTries = 6;
inline constexpr std::uint32_t kVerifyTryMilliseconds = 500;
// How long the fresh look waits for the device.
inline constexpr std::uint32_t kFreshLookMilliseconds = 1000;

// The record texts a Setting of `values` sends: DHCP "Off", no gateway as
// 255.255.255.255.
[[nodiscard]] discovery::DeviceRecord WithSettings(const discovery::DeviceRecord& record,
                                                   const DeviceSettings& values);

// The Setting command for the device `target` (as listed; found by its MAC):
// the rules, the fresh look (by policy), the clash test, the ARP entry, the
// confirmation, the exchange (first on the interface the device answered on),
// and the verification (by policy). Warnings, the confirmation and the
// progress go through `prompt`; the front end shows the other outcomes and
// rewrites its rows from the result.
[[nodiscard]] SettingResult ChangeDeviceSettings(SettingsCommandContext& context,
                                                 const discovery::DeviceRecord& target,
                                                 const DeviceSettings& values,
                                                 SettingsPrompt& prompt);

}  // namespace netlaro::settings
