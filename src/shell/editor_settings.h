#pragma once

#include <optional>
#include <string>

#include "platform/ipv4_address.h"
#include "settings/device_settings.h"
#include "text/messages.h"

namespace netlaro::shell {

// What one read of an address field gives: how many of its four parts are not
// blank (0 to 4), and its address, a blank part counting as 0.
struct AddressFieldReading {
  int nonBlankParts = 0;
  platform::Ipv4Address value{};
};

// The editor as the Setting command reads it: the name's bytes and the three
// address fields.
struct EditorReading {
  std::string name;
  AddressFieldReading ip;
  AddressFieldReading mask;
  AddressFieldReading gateway;
};

// Either the settings the editor holds, or the message of the first rule that
// fails, in the rules' order: the name's, then the fields' blank parts (an IP
// address and a mask need all four, a gateway all or none), then the values'.
// A blank gateway is none; a gateway typed as 0.0.0.0 is sent as typed.
struct EditorSettings {
  std::optional<settings::DeviceSettings> settings;
  text::MessageId failure = text::kMsgEmpty;  // meaningful when settings is none
};
[[nodiscard]] EditorSettings SettingsFromEditor(const EditorReading& editor);

}  // namespace netlaro::shell
