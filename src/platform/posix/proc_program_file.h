#pragma once

#include <string>

#include "platform/settings_file.h"

namespace netlaro::platform::posix {

// The running program's file, as the kernel names it in /proc/self/exe.
class ProcProgramFile final : public ProgramFile {
 public:
  // The full path, or an empty text when the kernel does not give it.
  [[nodiscard]] std::string Path() override;
};

}  // namespace netlaro::platform::posix
