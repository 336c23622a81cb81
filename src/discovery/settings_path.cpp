/*
 * Works on the path's text alone, without asking the file system.
 */
#include "discovery/settings_path.h"

namespace netlaro::discovery {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string PathBesideProgram(std::string_view programPath, std::string_view fileName) {
  std::string_view directory;
  const std::size_t lastSeparator = programPath.find_last_of("/\\");
  if (lastSeparator != std::string_view::npos) {
    // Keeps the separator, so the name can follow directly: `/opt/app/run` gives `/opt/app/`.
    directory = programPath.substr(0, lastSeparator + 1);
  } else if (programPath.size() >= 2 && IsAsciiLetter(programPath[0]) && programPath[1] == ':') {
    // `C:run.exe` gives `C:`; a bare `run.exe` leaves the directory empty.
    directory = programPath.substr(0, 2);
  }
  std::string path(directory);
  path += fileName;
  return path;
}

}  // namespace netlaro::discovery
