#pragma once

#include "platform/settings_file.h"

namespace netlaro::discovery {

// How many GetNetworkInfo requests a search sends, and how far apart. tool.ini
// and the command line's flags are both held to these bounds.
inline constexpr int kDefaultSearchTimes = 3;
inline constexpr int kMinSearchTimes = 1;
inline constexpr int kMaxSearchTimes = 99;
inline constexpr int kDefaultSearchInterval = 1000;  // milliseconds
inline constexpr int kMinSearchInterval = 1000;
inline constexpr int kMaxSearchInterval = 60000;

struct SearchSettings {
  int searchTimes = kDefaultSearchTimes;        // requests per search
  int searchInterval = kDefaultSearchInterval;  // milliseconds between requests
};

// Reads SEARCH_TIMES and SEARCH_INTERVAL of section CONFIG from tool.ini
// beside the program file, with the defaults above, clamped to their bounds.
void ReadSearchSettings(SearchSettings& settings, platform::SettingsFile& file,
                        platform::ProgramFile& program);

}  // namespace netlaro::discovery
