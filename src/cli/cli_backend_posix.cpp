// The command line's services on Linux.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "cli/cli_backend.h"
#include "platform/clock.h"
#include "platform/ini_settings_file.h"
#include "platform/posix/environment_locale.h"
#include "platform/posix/netlink_address_table.h"
#include "platform/posix/netlink_arp_table.h"
#include "platform/posix/netlink_neighbour_probe.h"
#include "platform/posix/posix_child_process.h"
#include "platform/posix/posix_udp_socket.h"
#include "platform/posix/proc_network_diagnostics.h"
#include "platform/posix/proc_program_file.h"

namespace netlaro::cli {

// The services are locals of this function, so they live only until command returns, and nothing
// that command starts may use them afterwards. No step here can refuse to start, so the error text
// is left untouched and the result always holds command's own exit code.
std::optional<int> RunWithPlatform(const std::function<int(CliPlatform&)>& command, std::string&) {
  platform::posix::PosixUdpSocketFactory sockets;
  platform::posix::NetlinkAddressTable addresses;
  platform::posix::NetlinkArpTable arp;
  platform::IniSettingsFile settingsFile;
  platform::posix::ProcProgramFile programFile;
  platform::SteadyClock clock;
  platform::posix::EnvironmentLocale locale;
  platform::posix::ProcNetworkDiagnostics diagnostics;
  platform::posix::NetlinkNeighbourProbe neighbours;
  CliPlatform platform{sockets, addresses, arp,         settingsFile, programFile,
                       clock,   locale,    diagnostics, neighbours};
  return command(platform);
}

// Empty because POSIX streams have no text mode that rewrites line ends.
void PrepareStandardStreams() {}

std::unique_ptr<platform::UserLocale> MakeUserLocale() {
  return std::make_unique<platform::posix::EnvironmentLocale>();
}

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

bool StandardInputIsTerminal() {
  return isatty(STDIN_FILENO) == 1;
}

void UseBinaryStandardInput() {}

void RaiseInterrupt() {
  // To the process, so that the thread waiting for signals takes it.
  ::kill(::getpid(), SIGINT);
}

std::unique_ptr<platform::ProcessLauncher> MakeProcessLauncher() {
  return std::make_unique<platform::posix::PosixProcessLauncher>();
}

// An unset variable gives none, while one set to nothing gives an empty string. The text is
// copied, so a later change of the environment does not reach the caller.
std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Signals are taken by one thread with sigwait, so the handler may do anything.
struct InterruptHandler::State {
  sigset_t signals{};
  sigset_t previousMask{};
  // Tells the destructor's SIGUSR1 apart from one sent by somebody else.
  std::atomic<bool> stopping{false};
  std::thread waiter;
};

InterruptHandler::InterruptHandler(std::function<void()> onInterrupt)
    : state_(std::make_unique<State>()) {
  sigemptyset(&state_->signals);
  sigaddset(&state_->signals, SIGINT);
  sigaddset(&state_->signals, SIGTERM);
  sigaddset(&state_->signals, SIGUSR1);  // wakes the waiter when the handler goes away
  // Has to come before the thread starts: a new thread inherits the mask, and sigwait needs its
  // signals blocked. Threads started later inherit it too, but one that already runs keeps its own
  // mask and could take a signal itself, so build the handler first.
  pthread_sigmask(SIG_BLOCK, &state_->signals, &state_->previousMask);
  // The thread holds a bare pointer to the state, which stays valid because the destructor joins
  // before state_ is released.
  state_->waiter = std::thread([state = state_.get(), onInterrupt = std::move(onInterrupt)] {
    bool interrupted = false;
    for (;;) {
      int signal = 0;
      if (sigwait(&state->signals, &signal) != 0 || state->stopping.load()) {
        return;
      }
      if (signal == SIGUSR1) {
        continue;
      }
      // onInterrupt runs once at most. A second SIGINT or SIGTERM ends the process at once,
      // without destructors or stream flushing; one that comes while onInterrupt still runs waits
      // until it returns.
      if (interrupted) {
        _exit(130);
      }
      interrupted = true;
      onInterrupt();
    }
  });
}

InterruptHandler::~InterruptHandler() {
  // Set before the signal is sent: a waiter that woke and still read false would go back to
  // sigwait, and the join would never return.
  state_->stopping.store(true);
  pthread_kill(state_->waiter.native_handle(), SIGUSR1);
  state_->waiter.join();
  // The mask belongs to the calling thread, so the handler should be destroyed on the thread that
  // built it.
  pthread_sigmask(SIG_SETMASK, &state_->previousMask, nullptr);
}

}  // namespace netlaro::cli
