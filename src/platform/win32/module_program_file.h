#pragma once

#include "platform/settings_file.h"

namespace netlaro::platform::windows {

// The running program's file, from GetModuleFileNameA.
class ModuleProgramFile final : public ProgramFile {
 public:
  // At most 260 characters, as the system's path buffer holds; empty when the
  // system cannot say.
  [[nodiscard]] std::string Path() override;
};

}  // namespace netlaro::platform::windows
