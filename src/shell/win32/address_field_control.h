#pragma once

#include <windows.h>

#include "shell/win32/control_window.h"

namespace netlaro::shell::windows {

// An IPv4 address field: every IPM_* detail lives here. Addresses are in host
// order, the leftmost field in the top byte.
class AddressFieldControl final : public ControlWindow {
 public:
  void Clear();
  // The address and how many of its four parts are not blank.
  [[nodiscard]] int Read(DWORD& address) const;
  void SetAddress(DWORD address);
};

}  // namespace netlaro::shell::windows
