#pragma once

#include <string>
#include <string_view>

#include "devicelist/device_list_view.h"
#include "shell/win32/control_window.h"

namespace netlaro::shell::windows {

// A static text showing catalogue texts: UTF-8 in, wide-char to the system.
class StaticTextControl final : public ControlWindow, public devicelist::StatusLine {
 public:
  [[nodiscard]] std::string Text() override { return Utf8Text(); }
  void SetText(std::string_view utf8) override { SetUtf8Text(utf8); }
};

}  // namespace netlaro::shell::windows
