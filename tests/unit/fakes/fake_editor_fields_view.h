#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "devicelist/editor_fields_view.h"

namespace netlaro::testing {

// The editor as the window shows it: the name field shows the device-name
// text only once UpdateNameField runs; an address field is blank or holds an
// address. Counts every call, so that a test can see that nothing was asked.
class FakeEditorFieldsView final : public devicelist::EditorFieldsView {
 public:
  void SetDeviceNameText(std::string_view name) override {
    ++calls;
    deviceNameText = std::string(name);
  }
  void EnableNameField(bool enabled) override {
    ++calls;
    nameFieldEnabled = enabled;
  }
  void SetAddressField(devicelist::AddressField field, platform::Ipv4Address address) override {
    ++calls;
    addresses[Slot(field)] = address;
  }
  void ClearAddressField(devicelist::AddressField field) override {
    ++calls;
    addresses[Slot(field)] = std::nullopt;
  }
  void UpdateNameField() override {
    ++calls;
    nameFieldText = deviceNameText;
  }

  std::optional<platform::Ipv4Address> Address(devicelist::AddressField field) const {
    return addresses[Slot(field)];
  }

  std::string deviceNameText;
  std::string nameFieldText;
  bool nameFieldEnabled = true;
  // Ip, Subnet, Gateway; empty = blank
  std::array<std::optional<platform::Ipv4Address>, 3> addresses{};
  int calls = 0;

 private:
  static std::size_t Slot(devicelist::AddressField field) {
    return static_cast<std::size_t>(field);
  }
};

}  // namespace netlaro::testing
