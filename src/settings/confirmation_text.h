#pragma once

#include <string>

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
  std::string heading;  // message 7
  std::string nameLabel;
  std::string dhcpLabel;
  std::string ipLabel;
  std::string subnetLabel;
  std::string gatewayLabel;
  SettingsTexts values;
};

// The confirmation of `values` with the catalogue's texts in `language`.
[[nodiscard]] Confirmation MakeConfirmation(const SettingsTexts& values, text::UiLanguage language);

// The box's text: the heading, an empty line, then one line per value, each
// begun by a tab, "label: value". Lines are separated by a carriage return
// alone (13), with none at the end.
[[nodiscard]] std::string ComposeConfirmationText(const Confirmation& confirmation);

}  // namespace netlaro::settings
