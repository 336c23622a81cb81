/*
 * Resolves the /proc/self/exe link to the running program's path, giving an empty string when that
 * fails.
 */
#include "platform/posix/proc_program_file.h"

#include <filesystem>
#include <system_error>

namespace netlaro::platform::posix {

std::string ProcProgramFile::Path() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace netlaro::platform::posix
