/*
 * Puts device marks into words in Japanese or English, for a single row and for the list as a
 * whole. The row text gives a sentence for each mark, while the list sentence counts devices and
 * reports just one kind of mark.
 */
#include "shell/mark_texts.h"

#include <algorithm>
#include <string_view>

namespace netlaro::shell {
namespace {

using devicelist::DeviceMark;

std::string_view Reason(DeviceMark mark, text::UiLanguage language) {
  const bool japanese = language == text::kJapanese;
  switch (mark) {
    case DeviceMark::IpConflict:
      return japanese ? "別の機器が同じ IP アドレスを使っています。"
                      : "Another device uses the same IP address.";
    case DeviceMark::HostIp:
      return japanese ? "この PC の IP アドレスを使っています。"
                      : "The device uses an IP address of this PC.";
    case DeviceMark::OffSubnet:
      return japanese ? "IP アドレスが、応答を受けたネットワークの外にあります。"
                      : "The IP address lies outside the network the device answered on.";
    case DeviceMark::InvalidIp:
      return japanese ? "IP アドレスが正しくありません。" : "The IP address is not valid.";
  }
  // Reached only by a value outside the enumerators, as each case above returns.
  return {};
}

// Counts devices, not marks: a device whose list holds `mark` twice still adds one.
int DevicesWith(const devicelist::DeviceMarkList& marks, DeviceMark mark) {
  return static_cast<int>(std::ranges::count_if(marks, [mark](const auto& deviceMarks) {
    return std::ranges::find(deviceMarks, mark) != deviceMarks.end();
  }));
}

}  // namespace

// The other marks, OffSubnet and InvalidIp, do not count here; a row without marks gives false.
bool MarksKeepDeviceOutOfReach(const std::vector<DeviceMark>& marks) {
  return std::ranges::any_of(marks, [](DeviceMark mark) {
    return mark == DeviceMark::IpConflict || mark == DeviceMark::HostIp;
  });
}

std::string MarkReasons(const std::vector<DeviceMark>& marks, text::UiLanguage language) {
  std::string reasons;
  for (const DeviceMark mark : marks) {
    if (!reasons.empty()) {
      reasons += "\r\n";
    }
    reasons += Reason(mark, language);
  }
  return reasons;
}

std::string MarksSentence(const devicelist::DeviceMarkList& marks, text::UiLanguage language) {
  const bool japanese = language == text::kJapanese;
  // Sharing takes precedence: with two devices sharing and one on this PC's address, only the two
  // are mentioned.
  if (const int sharing = DevicesWith(marks, DeviceMark::IpConflict); sharing > 0) {
    return japanese ? std::to_string(sharing) + " 台が同じアドレスを使っています。"
                    : std::to_string(sharing) + " devices share an address.";
  }
  if (const int onHost = DevicesWith(marks, DeviceMark::HostIp); onHost > 0) {
    if (japanese) {
      return std::to_string(onHost) + " 台がこの PC のアドレスを使っています。";
    }
    // English needs a singular form for one device; the Japanese sentence serves for any number.
    return onHost == 1 ? "1 device uses this PC's address."
                       : std::to_string(onHost) + " devices use this PC's address.";
  }
  return {};
}

}  // namespace netlaro::shell
