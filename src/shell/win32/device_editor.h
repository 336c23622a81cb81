#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "devicelist/editor_fields_view.h"
#include "devicelist/name_field_exchange.h"
#include "shell/editor_settings.h"
#include "shell/win32/address_field_control.h"
#include "shell/win32/dialog.h"
#include "shell/win32/edit_field_control.h"

namespace netlaro::shell::windows {

// The main window's editor: the device-name field and the three address
// fields. A selection fills it; the Setting command reads it. The name is a
// byte text, as devices send it; it reaches its field through the dialog's
// data exchange, and what the user types passes the name's typing filter.
class DeviceEditor final : public devicelist::EditorFieldsView {
 public:
  explicit DeviceEditor(Dialog& dialog) : dialog_(dialog) {}

  // Once the dialog's controls exist.
  void Attach();
  // No name, blank addresses.
  void Clear();

  // EditorFieldsView.
  void SetDeviceNameText(std::string_view name) override { deviceName_ = name; }
  void EnableNameField(bool enabled) override;
  void SetAddressField(devicelist::AddressField field, platform::Ipv4Address address) override;
  void ClearAddressField(devicelist::AddressField field) override;
  void UpdateNameField() override { dialog_.UpdateData(false); }

  // The name's part of the dialog's data exchange, in either direction.
  void ExchangeName(const DataExchange& exchange);
  // On every change of the name field: drops what a device name cannot hold.
  void FilterTypedName();

  // For the Setting command: takes the name from its field, with the length
  // rule's warning for a name the user changed (the command goes on either way).
  void TakeNameForSetting();
  [[nodiscard]] std::string DeviceNameText() const { return deviceName_; }
  [[nodiscard]] AddressFieldReading ReadAddressField(devicelist::AddressField field);

 private:
  [[nodiscard]] AddressFieldControl& AddressFieldOf(devicelist::AddressField field);

  Dialog& dialog_;
  std::string deviceName_;           // a byte text, as devices send it
  devicelist::ShownName shownName_;  // what the name field was last given
  EditFieldControl nameField_;
  AddressFieldControl ipField_;
  AddressFieldControl subnetField_;
  AddressFieldControl gatewayField_;
};

}  // namespace netlaro::shell::windows
