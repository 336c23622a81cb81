/*
 * Wraps an IP address control, one message per method; Read zeroes its output before asking, so
 * the caller's variable has a defined value whatever the control does.
 */
#include "shell/win32/address_field_control.h"

// After windows.h, which it needs.
#include <commctrl.h>

namespace netlaro::shell::windows {

int AddressFieldControl::Read(DWORD& address) const {
  address = 0;
  return static_cast<int>(
      SendMessageW(hwnd_, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
}

void AddressFieldControl::Clear() {
  SendMessageW(hwnd_, IPM_CLEARADDRESS, 0, 0);
}

void AddressFieldControl::SetAddress(DWORD address) {
  SendMessageW(hwnd_, IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
}

}  // namespace netlaro::shell::windows
