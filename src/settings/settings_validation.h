#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "settings/settings_editor_view.h"
#include "text/messages.h"

namespace netlaro::settings {

// What passes validation: the selected row (also the device's record index)
// and the three values, leftmost part in the top byte. A blank gateway field
// gives gateway 0 with gatewayBlank set; a typed 0.0.0.0 is not blank.
struct NetworkSettings {
  int row = 0;
  std::uint32_t ip = 0;
  std::uint32_t mask = 0;
  std::uint32_t gateway = 0;
  bool gatewayBlank = false;
};

// Either the values that passed, or the message of the first rule that failed.
struct ValidationResult {
  std::optional<NetworkSettings> settings;
  text::MessageId failure = text::kMsgEmpty;  // meaningful when settings is none
};

// Whether `ip` lies in one of the accepted address ranges (both bounds included).
[[nodiscard]] bool IsAcceptedDeviceAddress(std::uint32_t ip);

// Whether a name can travel inside the request's quoted text as it stands:
// no double quote, backslash or control byte.
[[nodiscard]] bool IsSendableDeviceName(std::string_view name);

// Reads the editor once (selection, name, then the IP, mask and gateway
// fields) and applies the rules in order; changes nothing.
[[nodiscard]] ValidationResult ValidateNetworkSettings(SettingsEditorView& editor);

}  // namespace netlaro::settings
