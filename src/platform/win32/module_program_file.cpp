#include "platform/win32/module_program_file.h"

#include <windows.h>

#include <array>

namespace netlaro::platform::windows {

std::string ModuleProgramFile::Path() {
  std::array<char, MAX_PATH> path{};
  const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // A path cut to the buffer has no terminator; the length says where it ends.
  return std::string(path.data(), length);
}

}  // namespace netlaro::platform::windows
