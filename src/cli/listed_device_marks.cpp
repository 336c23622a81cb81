#include "cli/listed_device_marks.h"

#include <algorithm>
#include <array>

#include "cli/cli_texts.h"
#include "discovery/fixed_text.h"
#include "protocol/byte_order.h"

namespace netlaro::cli {

using devicelist::DeviceMark;

DeviceMarkList MarkListedDevices(const discovery::SearchState& state,
                                 const std::vector<platform::InterfaceAddress>& addresses) {
  std::vector<std::uint32_t> hostAddresses;
  for (const platform::InterfaceAddress& address : addresses) {
    hostAddresses.push_back(protocol::NetworkToHost32(address.address));
  }
  std::vector<devicelist::MarkInput> inputs;
  for (int row = 0; row < state.devices.count; ++row) {
    const discovery::DeviceRecord& record = state.devices.records[static_cast<std::size_t>(row)];
    devicelist::MarkInput& input = inputs.emplace_back();
    input.ip = discovery::StoredText(record.ip);
    input.mac = discovery::StoredText(record.mac);
    // The networks of the interface whose endpoint took the device's reply.
    const auto replyInterface = std::ranges::find(addresses, record.replyInterfaceAddress,
                                                  &platform::InterfaceAddress::address);
    if (record.replyInterfaceAddress == 0 || replyInterface == addresses.end()) {
      continue;
    }
    for (const platform::InterfaceAddress& address : addresses) {
      if (address.ifIndex == replyInterface->ifIndex) {
        input.replyNetworks.push_back(devicelist::Ipv4Network{
            protocol::NetworkToHost32(address.address), address.prefixLength});
      }
    }
  }
  return devicelist::MarkDevices(inputs, hostAddresses);
}

std::string MarksText(const std::vector<DeviceMark>& marks) {
  std::string text;
  for (const DeviceMark mark : marks) {
    if (!text.empty()) {
      text += ' ';
    }
    text += devicelist::MarkCode(mark);
  }
  return text;
}

std::string MarkAdvice(DeviceMark mark, text::UiLanguage language) {
  // The code leads in every language: it is the word the Notes column shows.
  const auto advice = [mark, language](std::string_view english) {
    return std::string(devicelist::MarkCode(mark)) + ": " + Localized(english, language);
  };
  switch (mark) {
    case DeviceMark::IpConflict:
      return advice(
          "devices with different MAC addresses report the same IP address; "
          "give each its own address (netlaro-cli set --mac ...)");
    case DeviceMark::HostIp:
      return advice(
          "a device reports an address of this PC; give the device another "
          "address before reaching it");
    case DeviceMark::OffSubnet:
      return advice(
          "the device's address lies outside the network of the interface it "
          "answered on; it can be set from here, but other software reaches it only once "
          "it has an address on that network");
    case DeviceMark::InvalidIp:
      return advice("the device reports an address that is not a dotted quad; set a valid one");
  }
  return {};
}

std::string MarkAdviceLines(const DeviceMarkList& marks, text::UiLanguage language) {
  // This order is the order of the lines, however the devices hold their marks; a kind left out of
  // the array would get no line.
  constexpr std::array kKinds = {DeviceMark::IpConflict, DeviceMark::HostIp, DeviceMark::OffSubnet,
                                 DeviceMark::InvalidIp};
  std::string lines;
  for (const DeviceMark kind : kKinds) {
    // One device with the kind is enough: ten devices off-subnet still give a single line.
    const bool present = std::ranges::any_of(marks, [kind](const auto& deviceMarks) {
      return std::ranges::find(deviceMarks, kind) != deviceMarks.end();
    });
    if (present) {
      lines += "netlaro-cli: " + Localized("note: ", language) + MarkAdvice(kind, language) + "\n";
    }
  }
  return lines;
}

}  // namespace netlaro::cli
