#pragma once

#include <string>
#include <string_view>

#include "text/messages.h"

namespace netlaro::settings {

// The values a settings change would send, as texts: the device's bytes as
// they are (no code-page conversion). An empty gateway stands for a blank field.
struct SettingsTexts {
  std::string name;
  std::string dhcp;
  std::string ip;
  std::string subnet;
  std::string gateway;
};

// What the confirmation box shows: the heading and labels from the message
// catalogue (UTF-8), the values as bytes.
struct Confirmation {
  std::string heading;  // kMsgConfirmChange
  std::string nameLabel;
  std::string dhcpLabel;
  std::string ipLabel;
  std::string subnetLabel;
  std::string gatewayLabel;
  std::string macLabel;  // kMsgColumnMac
  std::string nowLabel;  // kMsgNow
  SettingsTexts values;
  std::string mac;        // the device's MAC text, as listed
  std::string currentIp;  // the address it has before the change
};

// The confirmation of `values` for the device with `mac` at `currentIp`, with
// the catalogue's texts in `language`.
[[nodiscard]] Confirmation MakeConfirmation(const SettingsTexts& values, std::string_view mac,
                                            std::string_view currentIp, text::UiLanguage language);

// The box's text: the heading, an empty line, then one line per value, each
// begun by a tab, "label: value", and last the device's line, "MAC label:
// MAC (now label IP)", so that the user sees which device is changed. Lines are separated by a
// carriage return alone (13), with none at the end.
[[nodiscard]] std::string ComposeConfirmationText(const Confirmation& confirmation);

}  // namespace netlaro::settings
