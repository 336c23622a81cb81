#include "discovery/search_settings.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "discovery/settings_path.h"

namespace netlaro::discovery {
namespace {

constexpr std::string_view kSettingsFileName = "tool.ini";
constexpr std::string_view kSettingsSection = "CONFIG";
constexpr std::string_view kSearchTimesKey = "SEARCH_TIMES";
constexpr std::string_view kSearchIntervalKey = "SEARCH_INTERVAL";

}  // namespace

void ReadSearchSettings(SearchSettings& settings, platform::SettingsFile& file,
                        platform::ProgramFile& program) {
  const std::string path = PathBesideProgram(program.Path(), kSettingsFileName);
  const std::string section(kSettingsSection);
  settings.searchTimes =
      std::clamp(file.ReadInt(path, section, std::string(kSearchTimesKey), kDefaultSearchTimes),
                 kMinSearchTimes, kMaxSearchTimes);
  settings.searchInterval = std::clamp(
      file.ReadInt(path, section, std::string(kSearchIntervalKey), kDefaultSearchInterval),
      kMinSearchInterval, kMaxSearchInterval);
}

}  // namespace netlaro::discovery
