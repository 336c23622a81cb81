#include "cli/output/listed_device_marks.h"

#include <algorithm>
#include <array>

#include "cli/options/cli_texts.h"
#include "cli/output/program_message.h"

namespace netlaro::cli {

using devicelist::DeviceMark;

std::string MarkWord(DeviceMark mark, text::UiLanguage language) {
  // The code is the English word and the key of its translation.
  return Localized(devicelist::MarkCode(mark), language);
}

std::string MarksText(const std::vector<DeviceMark>& marks, text::UiLanguage language) {
  std::string text;
  for (const DeviceMark mark : marks) {
    if (!text.empty()) {
      text += ' ';
    }
    text += MarkWord(mark, language);
  }
  return text;
}

std::string MarkAdvice(DeviceMark mark, text::UiLanguage language) {
  // The word the Notes column shows leads, in the same language.
  const auto advice = [mark, language](std::string_view english) {
    return MarkWord(mark, language) + ": " + Localized(english, language);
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
  constexpr std::array kKinds = {DeviceMark::IpConflict, DeviceMark::HostIp, DeviceMark::OffSubnet,
                                 DeviceMark::InvalidIp};
  std::string lines;
  for (const DeviceMark kind : kKinds) {
    const bool present = std::ranges::any_of(marks, [kind](const auto& deviceMarks) {
      return std::ranges::find(deviceMarks, kind) != deviceMarks.end();
    });
    if (present) {
      lines += SaidLine(Localized("note: ", language) + MarkAdvice(kind, language));
    }
  }
  return lines;
}

}  // namespace netlaro::cli
