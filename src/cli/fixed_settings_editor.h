#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "settings/settings_editor_view.h"

namespace netlaro::cli {

// The editor of the command line: a chosen row and values from the
// arguments, as if typed into the window's fields. No gateway is the blank field.
class FixedSettingsEditor final : public settings::SettingsEditorView {
 public:
  FixedSettingsEditor(int row, std::string name, std::uint32_t ip, std::uint32_t mask,
                      std::optional<std::uint32_t> gateway)
      : row_(row), name_(std::move(name)), ip_(ip), mask_(mask), gateway_(gateway) {}

  void BeginSettingCommand() override {}
  void EndSettingCommand() override {}
  std::optional<int> SelectedRow() override { return row_; }
  std::string DeviceNameText() override { return name_; }
  settings::AddressFieldReading ReadAddressField(devicelist::AddressField field) override {
    switch (field) {
      case devicelist::AddressField::Ip:
        return {4, ip_};
      case devicelist::AddressField::Subnet:
        return {4, mask_};
      case devicelist::AddressField::Gateway:
        break;
    }
    return gateway_ ? settings::AddressFieldReading{4, *gateway_} : settings::AddressFieldReading{};
  }

 private:
  int row_;
  std::string name_;
  std::uint32_t ip_;
  std::uint32_t mask_;
  std::optional<std::uint32_t> gateway_;
};

}  // namespace netlaro::cli
