// The command line's services on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "cli/cli_backend.h"
#include "platform/clock.h"
#include "platform/win32/ip_helper_address_table.h"
#include "platform/win32/ip_helper_arp_table.h"
#include "platform/win32/module_program_file.h"
#include "platform/win32/profile_settings_file.h"
#include "platform/win32/send_arp_neighbour_probe.h"
#include "platform/win32/win32_child_process.h"
#include "platform/win32/win32_network_diagnostics.h"
#include "platform/win32/win32_user_locale.h"
#include "platform/win32/winsock_session.h"
#include "platform/win32/winsock_udp_socket.h"

namespace netlaro::cli {

void PrepareStandardStreams() {
  // The table's CSV carries its own CRLF line ends; text mode would double them.
  _setmode(_fileno(stdout), _O_BINARY);
  // The texts are UTF-8; a console shows them right only when told so.
  SetConsoleOutputCP(CP_UTF8);
}

std::unique_ptr<platform::UserLocale> MakeUserLocale() {
  return std::make_unique<platform::windows::Win32UserLocale>();
}

std::optional<int> RunWithPlatform(const std::function<int(CliPlatform&)>& command,
                                   std::string& error) {
  const platform::windows::WinsockSession winsock;
  if (!winsock.GrantedRequestedVersion()) {
    error = "cannot start Windows Sockets 2.0";
    return std::nullopt;
  }
  platform::windows::WinsockUdpSocketFactory sockets;
  platform::windows::IpHelperAddressTable addresses;
  platform::windows::IpHelperArpTable arp;
  platform::windows::ProfileSettingsFile settingsFile;
  platform::windows::ModuleProgramFile programFile;
  platform::SteadyClock clock;
  platform::windows::Win32UserLocale locale;
  platform::windows::Win32NetworkDiagnostics diagnostics;
  platform::windows::SendArpNeighbourProbe neighbours;
  CliPlatform platform{sockets, addresses, arp,         settingsFile, programFile,
                       clock,   locale,    diagnostics, neighbours};
  return command(platform);
}

bool StandardErrorIsTerminal() {
  return _isatty(_fileno(stderr)) != 0;
}

bool StandardInputIsTerminal() {
  return _isatty(_fileno(stdin)) != 0;
}

// The console calls its handler on a thread of its own, through a plain
// function: the one live handler is reached through this pointer.
struct InterruptHandler::State {
  std::function<void()> onInterrupt;
  std::atomic<int> interrupts{0};
};

namespace {
std::atomic<InterruptHandler::State*> liveInterruptHandler{nullptr};

BOOL WINAPI OnConsoleControl(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) {
    return FALSE;
  }
  InterruptHandler::State* state = liveInterruptHandler.load();
  if (state == nullptr) {
    return FALSE;
  }
  if (state->interrupts.fetch_add(1) > 0) {
    ExitProcess(130);
  }
  state->onInterrupt();
  return TRUE;
}
}  // namespace

void UseBinaryStandardInput() {
  _setmode(_fileno(stdin), _O_BINARY);
}

void RaiseInterrupt() {
  // Through the same handler, without a console event that other processes would get.
  (void)OnConsoleControl(CTRL_C_EVENT);
}

std::unique_ptr<platform::ProcessLauncher> MakeProcessLauncher() {
  return std::make_unique<platform::windows::Win32ProcessLauncher>();
}

std::optional<std::string> EnvironmentValue(const char* name) {
  // getenv's text is in the ANSI code page, as the rest of the command line's.
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

InterruptHandler::InterruptHandler(std::function<void()> onInterrupt)
    : state_(std::make_unique<State>()) {
  state_->onInterrupt = std::move(onInterrupt);
  liveInterruptHandler.store(state_.get());
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

InterruptHandler::~InterruptHandler() {
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  liveInterruptHandler.store(nullptr);
}

}  // namespace netlaro::cli
