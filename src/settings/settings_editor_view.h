#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "devicelist/editor_fields.h"

namespace netlaro::settings {

// What one read of an address field gives: how many of its four parts are not
// blank (0 to 4), and its value with the leftmost part in the top byte, a
// blank part counting as 0.
struct AddressFieldReading {
  int nonBlankParts = 0;
  std::uint32_t value = 0;
};

// The editor as the Setting command sees it: implemented by the main window
// (list selection, name field, address fields, Setting button) and by the
// command line (values from its arguments).
class SettingsEditorView {
 public:
  virtual ~SettingsEditorView() = default;

  // Start of the command: copy the controls into the editor's values (the
  // name field's data exchange, whose outcome does not matter), then disable
  // the Setting button and the device list.
  virtual void BeginSettingCommand() = 0;
  // End of the command, on every path: enable the Setting button again, and
  // the device list unless a search is running.
  virtual void EndSettingCommand() = 0;

  // The index of the selected row of the device list, or none.
  [[nodiscard]] virtual std::optional<int> SelectedRow() = 0;
  // The device-name text as the data exchange copied it: any bytes.
  [[nodiscard]] virtual std::string DeviceNameText() = 0;
  // Reads one address field.
  [[nodiscard]] virtual AddressFieldReading ReadAddressField(devicelist::AddressField field) = 0;
};

}  // namespace netlaro::settings
