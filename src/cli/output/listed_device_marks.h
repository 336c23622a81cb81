#pragma once

#include <string>
#include <vector>

#include "devicelist/device_marks.h"
#include "devicelist/listed_device_marks.h"
#include "discovery/search_run.h"
#include "platform/network_diagnostics.h"
#include "text/messages.h"

namespace netlaro::cli {

// The core's marks, which the window shows too.
using devicelist::DeviceMarkList;
using devicelist::MarkListedDevices;

// A mark as people read it: its code in English, its word in `language`
// otherwise. Machine output (JSON, CSV) keeps the code.
[[nodiscard]] std::string MarkWord(devicelist::DeviceMark mark,
                                   text::UiLanguage language = text::kEnglish);

// The marks as the Notes column shows them: words separated by spaces.
[[nodiscard]] std::string MarksText(const std::vector<devicelist::DeviceMark>& marks,
                                    text::UiLanguage language = text::kEnglish);

// One line of advice for a kind of mark, without a line end.
[[nodiscard]] std::string MarkAdvice(devicelist::DeviceMark mark,
                                     text::UiLanguage language = text::kEnglish);

// One advice line (with its line end) for each kind of mark present, in the
// order of DeviceMark; empty when no device has a mark.
[[nodiscard]] std::string MarkAdviceLines(const DeviceMarkList& marks,
                                          text::UiLanguage language = text::kEnglish);

}  // namespace netlaro::cli
