#include "platform/win32/profile_settings_file.h"

#include <windows.h>

namespace netlaro::platform::windows {

int ProfileSettingsFile::ReadInt(const std::string& filePath, const std::string& section,
                                 const std::string& key, int defaultValue) {
  // The function answers an unsigned number that holds a signed one.
  return static_cast<int>(
      GetPrivateProfileIntA(section.c_str(), key.c_str(), defaultValue, filePath.c_str()));
}

}  // namespace netlaro::platform::windows
