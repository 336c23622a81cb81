/*
 * Reads the two numbers that set a search's schedule from a settings file beside the program. Each
 * is forced into its range, so the worker gets at least one request and an interval of at least a
 * second.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include "discovery/search_run.h"
#include "discovery/settings_path.h"

namespace netlaro::discovery {
namespace {

constexpr std::string_view kSettingsFileName = "tool.ini";
constexpr std::string_view kSettingsSection = "CONFIG";
constexpr std::string_view kSearchTimesKey = "SEARCH_TIMES";
constexpr std::string_view kSearchIntervalKey = "SEARCH_INTERVAL";
constexpr int kMinSearchTimes = 1;
constexpr int kMaxSearchTimes = 99;
constexpr int kMinSearchInterval = 1000;
constexpr int kMaxSearchInterval = 60000;

}  // namespace

void ReadSearchSettings(SearchSettings& settings, platform::SettingsFile& file,
                        platform::ProgramFile& program) {
  const std::string path = PathBesideProgram(program.Path(), kSettingsFileName);
  const std::string section(kSettingsSection);
  // The fallback comes from a fresh SearchSettings, not from `settings`, so values of an earlier
  // search are not carried over. A 0 read here becomes 1, and 500 becomes 99.
  settings.searchTimes = std::clamp(
      file.ReadInt(path, section, std::string(kSearchTimesKey), SearchSettings{}.searchTimes),
      kMinSearchTimes, kMaxSearchTimes);
  settings.searchInterval = std::clamp(
      file.ReadInt(path, section, std::string(kSearchIntervalKey), SearchSettings{}.searchInterval),
      kMinSearchInterval, kMaxSearchInterval);
}

}  // namespace netlaro::discovery
