#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/messages.h"

namespace netlaro::cli {

enum class OutputFormat { Table, Csv, Json };

struct SortRequest {
  int column = 1;  // list column 1 to 7
  bool descending = false;
};

struct CliOptions {
  bool help = false;
  std::optional<int> searchTimes;     // --times
  std::optional<int> searchInterval;  // --interval, milliseconds
  OutputFormat format = OutputFormat::Table;
  std::optional<SortRequest> sort;
  std::optional<shell::UiLanguage> language;
  bool verbose = false;
};

struct ParsedOptions {
  std::optional<CliOptions> options;  // none when the arguments are wrong
  std::string error;                  // why, when they are
};

// Reads the arguments after the program name.
[[nodiscard]] ParsedOptions ParseCliOptions(const std::vector<std::string>& arguments);

// The text of --help.
[[nodiscard]] std::string UsageText();

}  // namespace netlaro::cli
