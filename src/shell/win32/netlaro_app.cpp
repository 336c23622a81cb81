#include "shell/win32/netlaro_app.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <array>
#include <memory>

#include "platform/clock.h"
#include "platform/win32/ip_helper_address_table.h"
#include "platform/win32/ip_helper_arp_table.h"
#include "platform/win32/module_program_file.h"
#include "platform/win32/profile_settings_file.h"
#include "platform/win32/win32_network_diagnostics.h"
#include "platform/win32/win32_user_locale.h"
#include "platform/win32/winsock_session.h"
#include "platform/win32/winsock_udp_socket.h"
#include "protocol/diagnostic_sink.h"
#include "shell/resources/control_ids.h"
#include "shell/version_text.h"
#include "shell/win32/netlaro_dlg.h"
#include "shell/win32/wide_text.h"

namespace netlaro::shell::windows {

bool CNetlaroApp::InitInstance() {
  using platform::windows::WinsockSession;
  platform::windows::ModuleProgramFile programFile;
  const WinsockSession applicationSockets(socketVersion_);
  if (!applicationSockets.GrantedRequestedVersion()) {
    std::array<wchar_t, 256> text{};
    LoadStringW(GetModuleHandleW(nullptr), IDS_SOCKETS_INIT_FAILED, text.data(),
                static_cast<int>(text.size()));
    MessageBoxW(nullptr, text.data(), Utf8ToWide(ProgramTitleFromPath(programFile.Path())).c_str(),
                MB_OK);
    return false;
  }

  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_LISTVIEW_CLASSES | ICC_INTERNET_CLASSES};
  InitCommonControlsEx(&controls);

  platform::windows::WinsockUdpSocketFactory sockets;
  platform::windows::IpHelperAddressTable addresses;
  platform::windows::IpHelperArpTable arp;
  platform::windows::ProfileSettingsFile settingsFile;
  platform::SteadyClock clock;
  platform::windows::Win32UserLocale locale;
  platform::windows::Win32NetworkDiagnostics network;
  MainWindowServices services{
      {sockets, addresses, arp, clock, protocol::DefaultDiagnosticSink()},
      settingsFile,
      programFile,
      locale,
      network,
      [] {
        return std::make_unique<WinsockSession>(WinsockSession::Version{2, 0});
      }};
  {
    CNetlaroDlg window(services);
    (void)window.RunModal(nullptr);
  }
  return false;
}

}  // namespace netlaro::shell::windows
