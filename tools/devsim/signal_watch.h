#pragma once

#include <signal.h>

#include <string>

#include "platform/posix/unique_fd.h"

namespace netlaro::devsim {

using UniqueFd = platform::posix::UniqueFd;

// Holds SIGINT and SIGTERM back from their default action and makes them
// readable on a descriptor, so that the event loop sees them in poll() and
// ends cleanly. Create it before any other thread exists (the simulator has
// none). The signals stay held for the rest of the process: unblocking them
// on the way out would let a second signal end the process with its default
// action instead of exit status 0.
class SignalWatch {
 public:
  SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  [[nodiscard]] bool Valid() const { return fd_.IsValid(); }
  [[nodiscard]] int Fd() const { return fd_.Get(); }
  // Reads one waiting signal; answers its number, or 0 when none waits.
  [[nodiscard]] int Take() const;

 private:
  UniqueFd fd_;
};

}  // namespace netlaro::devsim
