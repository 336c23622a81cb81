#pragma once

#include <string>

#include "devicelist/listed_device_marks.h"
#include "text/messages.h"

namespace netlaro::shell {

// Whether a row with these marks is drawn apart: its device cannot be reached
// as listed (another device answers at its address, or this PC does).
[[nodiscard]] bool MarksKeepDeviceOutOfReach(const std::vector<devicelist::DeviceMark>& marks);

// The reasons of a row's marks in words, one sentence each, on lines of their
// own; empty for a row without marks.
[[nodiscard]] std::string MarkReasons(const std::vector<devicelist::DeviceMark>& marks,
                                      text::UiLanguage language);

// The one sentence the status line adds after the device count: how many
// devices share an address, else how many report an address of this PC;
// empty when neither.
[[nodiscard]] std::string MarksSentence(const devicelist::DeviceMarkList& marks,
                                        text::UiLanguage language);

}  // namespace netlaro::shell
