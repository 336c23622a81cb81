#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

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
#include "shell/win32/netlaro_dlg.h"
#include "window_queries.h"

namespace netlaro::testing {

// The real system services, as the program has them.
struct RealServices {
  platform::windows::WinsockUdpSocketFactory sockets;
  platform::windows::IpHelperAddressTable addresses;
  platform::windows::IpHelperArpTable arp;
  platform::windows::ProfileSettingsFile settingsFile;
  platform::windows::ModuleProgramFile programFile;
  platform::SteadyClock clock;
  platform::windows::Win32UserLocale locale;
  platform::windows::Win32NetworkDiagnostics network;
  protocol::SilentSink diagnostics;
  shell::windows::MainWindowServices services{
      {sockets, addresses, arp, clock, diagnostics},
      settingsFile,
      programFile,
      locale,
      network,
      [] {
        return std::make_unique<platform::windows::WinsockSession>(
            platform::windows::WinsockSession::Version{2, 0});
      }};
};

// The main window, run modally on a window thread of its own, as the program
// runs it; the test thread drives it with window messages.
class MainWindowRun {
 public:
  // Waits for the window to show unless told not to (when its initialisation
  // shows a message box first; then WaitForWindow once it is answered).
  explicit MainWindowRun(shell::windows::MainWindowServices& services, bool waitForWindow = true);
  void WaitForWindow();
  // Closes the window if it is still open and waits for the run's end.
  ~MainWindowRun();
  MainWindowRun(const MainWindowRun&) = delete;
  MainWindowRun& operator=(const MainWindowRun&) = delete;

  [[nodiscard]] HWND Window() const { return window_; }
  [[nodiscard]] HWND Item(int id) const { return GetDlgItem(window_, id); }
  [[nodiscard]] DWORD ThreadId() const { return threadId_; }
  // Whether the modal run has ended, waiting at most `limit`.
  bool Ended(std::chrono::milliseconds limit = std::chrono::seconds(60));

  // A visible dialog box of the window thread other than the main window
  // (a message box or the About box), waiting up to a bound; null if none came.
  HWND WaitForBox(std::chrono::milliseconds limit = std::chrono::seconds(30)) const;
  // Posts a button click, as the button would send it.
  void Click(int id) const;

 private:
  std::unique_ptr<shell::windows::CNetlaroDlg> dialog_;
  std::thread thread_;
  std::future<void> ended_;
  DWORD threadId_ = 0;
  HWND window_ = nullptr;
};

// Returns once the window thread has handled everything posted to it before:
// a character posted to the name field shows only after them. The field is
// empty afterwards.
void SettleWindow(const MainWindowRun& run);

[[nodiscard]] RECT ClientRectIn(HWND parent, HWND control);

// Saves what `window` shows on the screen as a 24-bit BMP file; false when
// the capture failed.
bool SaveScreenshot(HWND window, const std::string& path);

}  // namespace netlaro::testing
