#pragma once

#include <string_view>

#include "devicelist/editor_fields.h"
#include "platform/ipv4_address.h"

namespace netlaro::devicelist {

// The editor beside the device list as a selection fills it: the device-name
// text with its name field, and the three address fields.
class EditorFieldsView {
 public:
  virtual ~EditorFieldsView() = default;
  // Stores the device-name text that the name field shows after the next
  // UpdateNameField; the field itself is not written here.
  virtual void SetDeviceNameText(std::string_view name) = 0;
  // A disabled name field still shows its text but takes no input.
  virtual void EnableNameField(bool enabled) = 0;
  // Shows `address` in all four parts of the field.
  virtual void SetAddressField(AddressField field, platform::Ipv4Address address) = 0;
  // Blanks all four parts of the field.
  virtual void ClearAddressField(AddressField field) = 0;
  // Shows the device-name text in the name field (the data exchange towards
  // the controls).
  virtual void UpdateNameField() = 0;
};

}  // namespace netlaro::devicelist
