#pragma once

#include "platform/child_process.h"

namespace netlaro::platform::windows {

// Starts programs with CreateProcess, each on three pipes of its own; the
// words are quoted for the C runtime's parser of the command line.
class Win32ProcessLauncher final : public ProcessLauncher {
 public:
  [[nodiscard]] std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                                    std::string& error) override;
};

}  // namespace netlaro::platform::windows
