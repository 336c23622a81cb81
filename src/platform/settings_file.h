#pragma once

#include <string>

namespace netlaro::platform {

// Integer values from a sectioned settings file, read as the Windows profile
// functions read them: section and key names without regard to case; leading
// blanks, an optional sign, then the digits up to the first other character;
// a value without digits reads 0; a missing file, section or key gives the default.
class SettingsFile {
 public:
  virtual ~SettingsFile() = default;
  [[nodiscard]] virtual int ReadInt(const std::string& filePath, const std::string& section,
                                    const std::string& key, int defaultValue) = 0;
};

// The program's own file.
class ProgramFile {
 public:
  virtual ~ProgramFile() = default;
  // The full path of the running program file.
  [[nodiscard]] virtual std::string Path() = 0;
};

}  // namespace netlaro::platform
