/*
 * Answers the settings command's questions from public fields that a test may change beforehand,
 * and appends a short tag to `calls` on each interface call. The begin and end calls do nothing
 * but leave their tags, so a test can see whether the reads fell between them.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_editor_view.h"

namespace netlaro::testing {

// An editor holding fixed values; records the order of the calls.
class FakeSettingsEditor final : public settings::SettingsEditorView {
 public:
  void BeginSettingCommand() override { calls.emplace_back("begin"); }
  void EndSettingCommand() override { calls.emplace_back("end"); }
  std::optional<int> SelectedRow() override {
    calls.emplace_back("row");
    return row;
  }
  std::string DeviceNameText() override {
    calls.emplace_back("name");
    return name;
  }
  settings::AddressFieldReading ReadAddressField(devicelist::AddressField field) override {
    calls.emplace_back(field == devicelist::AddressField::Ip       ? "ip"
                       : field == devicelist::AddressField::Subnet ? "mask"
                                                                   : "gateway");
    // For a field that a test erased from the map, operator[] inserts a value-initialised reading
    // and returns it rather than failing.
    return fields[field];
  }

  // A field with all four parts filled with `value`.
  static settings::AddressFieldReading Full(std::uint32_t value) { return {4, value}; }

  // Set to nullopt to act as an editor with no row selected.
  std::optional<int> row = 0;
  std::string name = "Gate";
  std::map<devicelist::AddressField, settings::AddressFieldReading> fields = {
      {devicelist::AddressField::Ip, Full(0xC0A8010A)},       // 192.168.1.10
      {devicelist::AddressField::Subnet, Full(0xFFFFFF00)},   // 255.255.255.0
      {devicelist::AddressField::Gateway, Full(0xC0A80101)},  // 192.168.1.1
  };
  std::vector<std::string> calls;
};

}  // namespace netlaro::testing
