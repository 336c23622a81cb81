#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options/argument_values.h"
#include "platform/ipv4_address.h"
#include "text/messages.h"

namespace netlaro::cli {

enum class Command { Search, Set, Apply, Diagnose, Plan, Watch };

enum class OutputFormat { Table, Csv, Json };

// The values of `set`. A value left out is the device's own.
struct SetArguments {
  MacBytes mac{};
  std::optional<std::string> name;
  std::optional<platform::Ipv4Address> ip;
  std::optional<platform::Ipv4Address> mask;
  std::optional<platform::Ipv4Address> gateway;
  bool clearGateway = false;  // --gateway none: the blank field
};

enum class PlanOrder { Mac, Ip, Name, Model };

// What `plan` is asked: the range, the settings, the filters and the order.
struct RangePlanRequest {
  platform::Ipv4Address first{};
  platform::Ipv4Address last{};
  platform::Ipv4Address mask{};
  std::optional<platform::Ipv4Address> gateway;
  std::optional<std::string> namePattern;  // none: every device keeps its name
  std::optional<platform::Ipv4Address> matchIp;
  std::optional<std::string> matchModel;
  PlanOrder order = PlanOrder::Mac;
};

// What `watch` is asked.
struct WatchArguments {
  std::optional<int> rounds;  // none: until interrupted
  int everySeconds = 0;       // least time from one round's start to the next
  int goneAfter = 3;          // rounds missed in a row before a device is gone
  bool jsonLines = false;     // --format jsonl; else a table line per event
};

struct SortRequest {
  int column = 1;  // list column 1 to 7
  bool descending = false;
};

// What the arguments ask. One struct for every command: the flags that
// several commands share (--yes, --force, --format, ...) keep one typed field
// each, and the parser fills only the fields of the command's own table, so
// the rest keep their defaults.
struct CliOptions {
  Command command = Command::Search;
  bool help = false;
  bool version = false;
  std::optional<int> searchTimes;             // --times
  std::optional<int> searchInterval;          // --interval, milliseconds
  OutputFormat format = OutputFormat::Table;  // search, apply, diagnose (text: Table)
  std::optional<SortRequest> sort;            // search
  std::optional<text::UiLanguage> language;
  bool verbose = false;
  bool assumeYes = false;  // --yes: no question before sending
  bool dryRun = false;     // apply --dry-run
  bool force = false;      // set, apply: even onto an address in use; plan: replace --output
  bool verify = true;      // set: ask the device again; apply: search again (--no-verify: not)
  bool resend = false;     // apply: send rows whose device has every value already
  SetArguments set;        // set
  std::string planPath;    // apply
  RangePlanRequest plan;   // plan
  std::string outputPath;  // plan --output; empty: standard output
  WatchArguments watch;    // watch
  // --via: the ssh destinations to run on, in the order given ("local": this
  // PC); none runs here only.
  std::vector<std::string> via;
  std::optional<std::string> remoteCommand;  // --remote-command: the program there
  // The arguments for the program on a site: all but --via and
  // --remote-command; search's without --format, plan's without --output,
  // apply's with "-" for the plan, which is read here.
  std::vector<std::string> remoteArguments;
};

struct ParsedOptions {
  std::optional<CliOptions> options;  // none when the arguments are wrong
  std::string error;                  // why, when they are
};

// Reads the arguments after the program name by the command's option table;
// an error is said in `errorLanguage`.
[[nodiscard]] ParsedOptions ParseCliOptions(const std::vector<std::string>& arguments,
                                            text::UiLanguage errorLanguage = text::kEnglish);

// The language a --lang among the arguments names, wherever it stands and
// whatever else is wrong; English for a value that names none; nothing
// without a --lang.
[[nodiscard]] std::optional<text::UiLanguage> LanguageNamedIn(
    const std::vector<std::string>& arguments);

// The line of --version: the program's name and the product version.
[[nodiscard]] std::string VersionText();

// The text of --help, made from the option tables.
[[nodiscard]] std::string UsageText();

}  // namespace netlaro::cli
