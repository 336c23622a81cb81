/*
 * Blocks the two signals first, then opens a descriptor for them; if blocking fails, no descriptor
 * is opened.
 */
#include "signal_watch.h"

#include <sys/signalfd.h>
#include <unistd.h>

namespace netlaro::devsim {

SignalWatch::SignalWatch() {
  sigset_t watched;
  sigemptyset(&watched);
  sigaddset(&watched, SIGINT);
  sigaddset(&watched, SIGTERM);
  if (sigprocmask(SIG_BLOCK, &watched, nullptr) == 0) {
    fd_.Reset(signalfd(-1, &watched, SFD_NONBLOCK | SFD_CLOEXEC));
  }
}

int SignalWatch::Take() const {
  signalfd_siginfo info{};
  // The descriptor is non-blocking, so read fails at once when nothing waits.
  if (read(fd_.Get(), &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
    return 0;
  }
  return static_cast<int>(info.ssi_signo);
}

}  // namespace netlaro::devsim
