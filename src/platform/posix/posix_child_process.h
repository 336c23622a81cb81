#pragma once

#include "platform/child_process.h"

namespace netlaro::platform::posix {

// Starts programs with posix_spawnp, each on three pipes of its own.
class PosixProcessLauncher final : public ProcessLauncher {
 public:
  [[nodiscard]] std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                                    std::string& error) override;
};

}  // namespace netlaro::platform::posix
