#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/messages.h"

namespace netlaro::cli {

enum class Command { Search, Set, Apply, Diagnose };

enum class OutputFormat { Table, Csv, Json };

using MacBytes = std::array<std::uint8_t, 6>;

// The values of `set`: addresses with the first part in the top byte.
struct SetArguments {
  MacBytes mac{};
  std::optional<std::string> name;  // none: the device's own name is sent
  std::uint32_t ip = 0;
  std::uint32_t mask = 0;
  std::optional<std::uint32_t> gateway;  // none: the blank field
};

struct SortRequest {
  int column = 1;  // list column 1 to 7
  bool descending = false;
};

struct CliOptions {
  Command command = Command::Search;
  bool help = false;
  bool version = false;
  std::optional<int> searchTimes;     // --times
  std::optional<int> searchInterval;  // --interval, milliseconds
  OutputFormat format = OutputFormat::Table;
  std::optional<SortRequest> sort;
  std::optional<shell::UiLanguage> language;
  bool verbose = false;
  bool assumeYes = false;  // --yes: no question before sending
  bool dryRun = false;     // apply --dry-run
  SetArguments set;        // set
  std::string planPath;    // apply
};

struct ParsedOptions {
  std::optional<CliOptions> options;  // none when the arguments are wrong
  std::string error;                  // why, when they are
};

// Reads a MAC text: six pairs of hexadecimal digits in either letter case,
// each pair but the last optionally followed by "-" or ":".
[[nodiscard]] std::optional<MacBytes> ParseMacArgument(std::string_view text);

// A name as the name field takes it: ASCII only, at most 8 characters.
[[nodiscard]] bool IsTypableDeviceName(std::string_view name);

// Reads the arguments after the program name.
[[nodiscard]] ParsedOptions ParseCliOptions(const std::vector<std::string>& arguments);

// The line of --version: the program's name and the product version.
[[nodiscard]] std::string VersionText();

// The text of --help.
[[nodiscard]] std::string UsageText();

}  // namespace netlaro::cli
