#pragma once

#include <mutex>

#include "platform/child_process.h"

namespace netlaro::platform::windows {

// Starts programs with CreateProcess, each on three pipes of its own; the
// words are quoted for the C runtime's parser of the command line.
class Win32ProcessLauncher final : public ProcessLauncher {
 public:
  [[nodiscard]] std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                                    std::string& error) override;

 private:
  // Children inherit every inheritable handle: one start at a time, so that
  // no child holds another's pipe open.
  std::mutex startMutex_;
};

}  // namespace netlaro::platform::windows
