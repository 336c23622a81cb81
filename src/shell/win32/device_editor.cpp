#include "shell/win32/device_editor.h"

#include "devicelist/name_filter.h"
#include "shell/resources/control_ids.h"

namespace netlaro::shell::windows {

void DeviceEditor::Attach() {
  nameField_.Attach(dialog_.Item(IDC_NAME_EDIT));
  ipField_.Attach(dialog_.Item(IDC_IP_ADDRESS));
  subnetField_.Attach(dialog_.Item(IDC_SUBNET_MASK));
  gatewayField_.Attach(dialog_.Item(IDC_GATEWAY));
}

void DeviceEditor::Clear() {
  deviceName_.clear();
  ipField_.Clear();
  subnetField_.Clear();
  gatewayField_.Clear();
}

void DeviceEditor::EnableNameField(bool enabled) {
  EnableWindow(nameField_.Handle(), enabled ? TRUE : FALSE);
}

void DeviceEditor::SetAddressField(devicelist::AddressField field, platform::Ipv4Address address) {
  AddressFieldOf(field).SetAddress(address.HostOrder());
}

void DeviceEditor::ClearAddressField(devicelist::AddressField field) {
  AddressFieldOf(field).Clear();
}

void DeviceEditor::ExchangeName(const DataExchange& exchange) {
  if (!exchange.FromControls()) {
    devicelist::ExchangeNameTowardsField(deviceName_, nameField_);
    shownName_ = {deviceName_, nameField_.ShownText()};
    return;
  }
  // Never refused here: the length rule is the Setting command's, so that a
  // long name in the field blocks neither Search nor Close.
  deviceName_ = devicelist::NameFromField(shownName_, nameField_.ShownText(), nameField_.Text(),
                                          nameField_.Editable());
}

void DeviceEditor::FilterTypedName() {
  const auto filtered = devicelist::FilterNameEditText(
      nameField_.TypedBytes(), [](unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; });
  if (filtered) {
    nameField_.SetText(*filtered);
    nameField_.PutCaretAtEnd();
  }
}

void DeviceEditor::TakeNameForSetting() {
  (void)dialog_.UpdateData(true);
  // A name field the user cannot edit gets no warning to act on, and a name
  // they left alone is the device's own: it goes back as it came.
  if (nameField_.Editable() && deviceName_ != shownName_.bytes) {
    if (const auto warning = devicelist::NameLengthWarning(deviceName_)) {
      (void)DataExchange(dialog_, true).Refuse(IDC_NAME_EDIT, *warning);
    }
  }
}

AddressFieldReading DeviceEditor::ReadAddressField(devicelist::AddressField field) {
  DWORD address = 0;
  const int parts = AddressFieldOf(field).Read(address);
  return {parts, platform::Ipv4Address::FromHostOrder(static_cast<std::uint32_t>(address))};
}

AddressFieldControl& DeviceEditor::AddressFieldOf(devicelist::AddressField field) {
  switch (field) {
    case devicelist::AddressField::Ip:
      return ipField_;
    case devicelist::AddressField::Subnet:
      return subnetField_;
    case devicelist::AddressField::Gateway:
      break;
  }
  return gatewayField_;
}

}  // namespace netlaro::shell::windows
