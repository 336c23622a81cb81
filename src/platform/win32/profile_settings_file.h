#pragma once

#include "platform/settings_file.h"

namespace netlaro::platform::windows {

// Settings from a profile file, read with GetPrivateProfileIntA.
class ProfileSettingsFile final : public SettingsFile {
 public:
  // A negative value in the file comes back negative.
  [[nodiscard]] int ReadInt(const std::string& filePath, const std::string& section,
                            const std::string& key, int defaultValue) override;
};

}  // namespace netlaro::platform::windows
