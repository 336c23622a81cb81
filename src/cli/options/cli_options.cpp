#include "cli/options/cli_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include "cli/options/cli_texts.h"
#include "devicelist/editor_fields.h"
#include "devicelist/list_columns.h"
#include "netlaro_version.h"

namespace netlaro::cli {
namespace {

// The --sort name of each list column, by column number; a column that sorts
// nothing has none.
constexpr std::array<std::string_view, devicelist::kColumnCount> kSortNames = {
    "", "model", "name", "mac", "dhcp", "ip", "subnet", "gateway"};

// A whole number; one beyond what an int holds is taken at that end, so that
// a flag with a range clamps it like any other value outside.
std::optional<int> ParseWholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  if (error == std::errc::result_out_of_range) {
    return text.starts_with('-') ? std::numeric_limits<int>::min()
                                 : std::numeric_limits<int>::max();
  }
  if (error != std::errc()) {
    return std::nullopt;
  }
  return value;
}

// The command's name, where the arguments give one, and those that may stand
// before it (--lang, --verbose) moved after it; the rest as they were.
std::vector<std::string> CommandFirst(const std::vector<std::string>& arguments) {
  std::vector<std::string> leading;
  std::size_t next = 0;
  while (next < arguments.size()) {
    const std::string& argument = arguments[next];
    if (argument == "--verbose" || argument == "-v" || argument.starts_with("--lang=")) {
      leading.push_back(argument);
      ++next;
    } else if (argument == "--lang" && next + 1 < arguments.size()) {
      leading.push_back(argument);
      leading.push_back(arguments[next + 1]);
      next += 2;
    } else {
      break;
    }
  }
  if (leading.empty() || next == arguments.size()) {
    return arguments;
  }
  std::vector<std::string> reordered{arguments[next]};
  reordered.insert(reordered.end(), leading.begin(), leading.end());
  reordered.insert(reordered.end(), arguments.begin() + static_cast<std::ptrdiff_t>(next + 1),
                   arguments.end());
  return reordered;
}

std::optional<SortRequest> ParseSort(std::string_view text) {
  SortRequest request;
  if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    const std::string_view direction = text.substr(colon + 1);
    if (direction == "desc") {
      request.descending = true;
    } else if (direction != "asc") {
      return std::nullopt;
    }
    text = text.substr(0, colon);
  }
  for (int column = 0; column < devicelist::kColumnCount; ++column) {
    const auto index = static_cast<std::size_t>(column);
    if (devicelist::kListColumns[index].compare != nullptr && kSortNames[index] == text) {
      request.column = column;
      return request;
    }
  }
  return std::nullopt;
}

ParsedOptions Fail(std::string error) {
  return ParsedOptions{std::nullopt, std::move(error)};
}

ParsedOptions Fail(std::string_view english, text::UiLanguage language,
                   std::initializer_list<std::string_view> values = {}) {
  return Fail(Localized(english, language, values));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

std::optional<platform::Ipv4Address> ParseAddressArgument(const std::optional<std::string>& text) {
  return text ? platform::ParseDottedIpv4(*text) : std::nullopt;
}

// Flags every command takes: they shape the search that comes first.
enum class Taken { Yes, No, Wrong };

// Walks the arguments; "--flag=value" reads as "--flag value".
struct FlagReader {
  const std::vector<std::string>& arguments;
  text::UiLanguage language;  // of the error
  std::size_t next = 1;
  std::string error;
  std::optional<std::string> attachedValue;  // the part after "=" of the flag just taken

  [[nodiscard]] bool AtEnd() const { return next == arguments.size(); }
  std::string TakeFlag() {
    std::string flag = arguments[next++];
    attachedValue.reset();
    if (const auto equals = flag.find('='); flag.starts_with("--") && equals != std::string::npos) {
      attachedValue = flag.substr(equals + 1);
      flag.resize(equals);
    }
    return flag;
  }
  // The value Value() would take, without taking it.
  [[nodiscard]] std::optional<std::string> PeekValue() const {
    if (attachedValue) {
      return attachedValue;
    }
    return AtEnd() ? std::nullopt : std::optional<std::string>(arguments[next]);
  }
  // Says why the flag is wrong, in the language of the errors.
  Taken Wrong(std::string_view english, std::initializer_list<std::string_view> values = {}) {
    error = Localized(english, language, values);
    return Taken::Wrong;
  }
  std::optional<std::string> Value() {
    if (attachedValue) {
      return std::exchange(attachedValue, std::nullopt);
    }
    if (AtEnd()) {
      return std::nullopt;
    }
    return arguments[next++];
  }
};

// The long form of a flag, so that "-y" and "--yes" count as one flag given twice.
std::string LongFlagName(const std::string& flag) {
  if (flag == "-h") {
    return "--help";
  }
  if (flag == "-v") {
    return "--verbose";
  }
  if (flag == "-y") {
    return "--yes";
  }
  return flag;
}

Taken ReadCommonFlag(const std::string& flag, FlagReader& reader, CliOptions& options) {
  if (flag == "--help" || flag == "-h") {
    options.help = true;
  } else if (flag == "--version") {
    options.version = true;
  } else if (flag == "--verbose" || flag == "-v") {
    options.verbose = true;
  } else if (flag == "--times" || flag == "--interval") {
    const auto text = reader.Value();
    const auto number = text ? ParseWholeNumber(*text) : std::nullopt;
    if (!number) {
      return reader.Wrong("{} needs a whole number", {flag});
    }
    (flag == "--times" ? options.searchTimes : options.searchInterval) = *number;
  } else if (flag == "--lang") {
    const auto text = reader.Value();
    if (text == "en") {
      options.language = text::kEnglish;
    } else if (text == "ja") {
      options.language = text::kJapanese;
    } else {
      return reader.Wrong("--lang takes en or ja");
    }
  } else {
    return Taken::No;
  }
  return Taken::Yes;
}

Taken ReadSearchFlag(const std::string& flag, FlagReader& reader, CliOptions& options) {
  if (flag == "--format") {
    const auto text = reader.Value();
    if (text == "table") {
      options.format = OutputFormat::Table;
    } else if (text == "csv") {
      options.format = OutputFormat::Csv;
    } else if (text == "json") {
      options.format = OutputFormat::Json;
    } else {
      return reader.Wrong("--format takes table, csv or json");
    }
  } else if (flag == "--sort") {
    const auto text = reader.Value();
    options.sort = text ? ParseSort(*text) : std::nullopt;
    if (!options.sort) {
      return reader.Wrong(
          "--sort takes model, name, mac, dhcp, ip, subnet or gateway, optionally followed by "
          ":asc or :desc");
    }
  } else {
    return Taken::No;
  }
  return Taken::Yes;
}

struct SetFlagsSeen {
  bool mac = false;
  bool change = false;  // any of --name, --ip, --mask, --gateway
};

Taken ReadSetFlag(const std::string& flag, FlagReader& reader, CliOptions& options,
                  SetFlagsSeen& seen) {
  SetArguments& set = options.set;
  if (flag == "--yes" || flag == "-y") {
    options.assumeYes = true;
  } else if (flag == "--force") {
    options.force = true;
  } else if (flag == "--no-verify") {
    options.verify = false;
  } else if (flag == "--mac") {
    const auto text = reader.Value();
    const auto mac = text ? ParseMacArgument(*text) : std::nullopt;
    if (!mac) {
      return reader.Wrong("--mac takes six pairs of hexadecimal digits, as 00:1B:2C:0A:0B:0C");
    }
    set.mac = *mac;
    seen.mac = true;
  } else if (flag == "--name") {
    set.name = reader.Value();
    if (!set.name || !IsTypableDeviceName(*set.name)) {
      return reader.Wrong("--name takes at most 8 ASCII characters");
    }
    seen.change = true;
  } else if (flag == "--gateway" && reader.PeekValue() == "none") {
    (void)reader.Value();
    set.clearGateway = true;
    seen.change = true;
  } else if (flag == "--ip" || flag == "--mask" || flag == "--gateway") {
    const auto address = ParseAddressArgument(reader.Value());
    if (!address) {
      return reader.Wrong("{} takes four numbers 0 to 255 joined by dots, as 192.168.0.10", {flag});
    }
    (flag == "--ip" ? set.ip : flag == "--mask" ? set.mask : set.gateway) = *address;
    seen.change = true;
  } else {
    return Taken::No;
  }
  return Taken::Yes;
}

Taken ReadApplyFlag(const std::string& flag, FlagReader& reader, CliOptions& options) {
  if (flag == "--yes" || flag == "-y") {
    options.assumeYes = true;
  } else if (flag == "--dry-run") {
    options.dryRun = true;
  } else if (flag == "--no-verify") {
    options.verify = false;
  } else if (flag == "--resend") {
    options.resend = true;
  } else if (flag == "--force") {
    options.force = true;
  } else if (flag == "--format") {
    const auto text = reader.Value();
    if (text == "table") {
      options.format = OutputFormat::Table;
    } else if (text == "json") {
      options.format = OutputFormat::Json;
    } else {
      return reader.Wrong("--format takes table or json");
    }
  } else if ((flag == "-" || !flag.starts_with("-")) && options.planPath.empty()) {
    options.planPath = flag;
  } else {
    return Taken::No;
  }
  return Taken::Yes;
}

// diagnose: --format text (the table format) or json.
Taken ReadDiagnoseFlag(const std::string& flag, FlagReader& reader, CliOptions& options) {
  if (flag != "--format") {
    return Taken::No;
  }
  const auto text = reader.Value();
  if (text == "text") {
    options.format = OutputFormat::Table;
  } else if (text == "json") {
    options.format = OutputFormat::Json;
  } else {
    return reader.Wrong("--format takes text or json");
  }
  return Taken::Yes;
}

// "A.B.C.D-E.F.G.H": the first and last address of a range.
bool ParseRange(std::string_view text, RangePlanRequest& plan) {
  const auto dash = text.find('-');
  if (dash == std::string_view::npos) {
    return false;
  }
  const auto first = platform::ParseDottedIpv4(text.substr(0, dash));
  const auto last = platform::ParseDottedIpv4(text.substr(dash + 1));
  if (!first || !last) {
    return false;
  }
  plan.first = *first;
  plan.last = *last;
  return true;
}

struct PlanFlagsSeen {
  bool ips = false;
  bool mask = false;
};

Taken ReadPlanFlag(const std::string& flag, FlagReader& reader, CliOptions& options,
                   PlanFlagsSeen& seen) {
  RangePlanRequest& plan = options.plan;
  if (flag == "--force") {
    options.force = true;  // --output may replace a file
  } else if (flag == "--ips") {
    const auto text = reader.Value();
    if (!text || !ParseRange(*text, plan)) {
      return reader.Wrong("--ips takes FIRST-LAST, as 192.168.0.10-192.168.0.40");
    }
    seen.ips = true;
  } else if (flag == "--mask" || flag == "--gateway" || flag == "--match-ip") {
    const auto address = ParseAddressArgument(reader.Value());
    if (!address) {
      return reader.Wrong("{} takes four numbers 0 to 255 joined by dots, as 192.168.0.10", {flag});
    }
    if (flag == "--mask") {
      plan.mask = *address;
      seen.mask = true;
    } else {
      (flag == "--gateway" ? plan.gateway : plan.matchIp) = *address;
    }
  } else if (flag == "--name" || flag == "--match-model" || flag == "--output") {
    const auto text = reader.Value();
    if (!text || text->empty()) {
      return reader.Wrong("{} needs a value", {flag});
    }
    if (flag == "--name") {
      plan.namePattern = *text;
    } else if (flag == "--match-model") {
      plan.matchModel = *text;
    } else {
      options.outputPath = *text;
    }
  } else if (flag == "--order") {
    const auto text = reader.Value();
    if (text == "mac") {
      plan.order = PlanOrder::Mac;
    } else if (text == "ip") {
      plan.order = PlanOrder::Ip;
    } else if (text == "name") {
      plan.order = PlanOrder::Name;
    } else if (text == "model") {
      plan.order = PlanOrder::Model;
    } else {
      return reader.Wrong("--order takes mac, ip, name or model");
    }
  } else {
    return Taken::No;
  }
  return Taken::Yes;
}

Taken ReadWatchFlag(const std::string& flag, FlagReader& reader, CliOptions& options) {
  WatchArguments& watch = options.watch;
  if (flag == "--rounds" || flag == "--every" || flag == "--gone-after") {
    const auto text = reader.Value();
    const int least = flag == "--every" ? 0 : 1;
    const int number = text ? ParseWholeNumber(*text).value_or(-1) : -1;
    if (number < least || number > 1000000) {
      return reader.Wrong("{} takes a whole number from {} to 1000000",
                          {flag, std::to_string(least)});
    }
    if (flag == "--rounds") {
      watch.rounds = number;
    } else if (flag == "--every") {
      watch.everySeconds = number;
    } else {
      watch.goneAfter = number;
    }
  } else if (flag == "--format") {
    const auto text = reader.Value();
    if (text == "jsonl" || text == "table") {
      watch.jsonLines = text == "jsonl";
    } else {
      return reader.Wrong("--format takes jsonl or table");
    }
  } else {
    return Taken::No;
  }
  return Taken::Yes;
}

// --via DEST and --remote-command CMD, which every command takes.
Taken ReadRemoteFlag(const std::string& flag, FlagReader& reader, CliOptions& options) {
  if (flag != "--via" && flag != "--remote-command") {
    return Taken::No;
  }
  const auto text = reader.Value();
  if (!text || text->empty()) {
    return reader.Wrong("{} needs a value", {flag});
  }
  if (flag == "--remote-command") {
    options.remoteCommand = *text;
    return Taken::Yes;
  }
  // ssh would take a destination that starts with "-" as one of its options.
  if (text->starts_with("-")) {
    return reader.Wrong("--via takes an ssh destination, [user@]host or ssh://[user@]host[:port]");
  }
  if (std::find(options.via.begin(), options.via.end(), *text) != options.via.end()) {
    return reader.Wrong("--via {} is given twice", {*text});
  }
  options.via.push_back(*text);
  return Taken::Yes;
}

}  // namespace

std::optional<MacBytes> ParseMacArgument(std::string_view text) {
  // Blanks around the value (a copy from a spreadsheet or a label) are no part of it.
  const std::size_t first = text.find_first_not_of(" \t");
  text = first == std::string_view::npos
             ? std::string_view()
             : text.substr(first, text.find_last_not_of(" \t") - first + 1);
  MacBytes mac{};
  std::size_t position = 0;
  for (std::size_t i = 0; i < mac.size(); ++i) {
    if (i > 0 && position < text.size() && (text[position] == '-' || text[position] == ':')) {
      ++position;
    }
    if (position + 2 > text.size()) {
      return std::nullopt;
    }
    const int high = HexDigit(text[position]);
    const int low = HexDigit(text[position + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    mac[i] = static_cast<std::uint8_t>(high * 16 + low);
    position += 2;
  }
  if (position != text.size()) {
    return std::nullopt;
  }
  return mac;
}

bool IsTypableDeviceName(std::string_view name) {
  return name.size() <= static_cast<std::size_t>(devicelist::kDeviceNameMaxChars) &&
         std::all_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<text::UiLanguage> LanguageNamedIn(const std::vector<std::string>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::optional<std::string_view> value;
    if (arguments[i] == "--lang") {
      value = i + 1 < arguments.size() ? std::optional<std::string_view>(arguments[i + 1])
                                       : std::nullopt;
    } else if (arguments[i].starts_with("--lang=")) {
      value = std::string_view(arguments[i]).substr(7);
    } else {
      continue;
    }
    // A value that names no language gets its error in English, which every user of the
    // flag can read.
    return value == "ja" ? text::kJapanese : text::kEnglish;
  }
  return std::nullopt;
}

ParsedOptions ParseCliOptions(const std::vector<std::string>& given,
                              text::UiLanguage errorLanguage) {
  CliOptions options;
  const std::vector<std::string> arguments = CommandFirst(given);
  if (arguments.empty()) {
    return Fail("no command given; try 'netlaro-cli --help'", errorLanguage);
  }
  if (arguments[0] == "help") {
    // "help" and "help COMMAND" show the one help text, which covers every command;
    // the flags that may stand before a command may stand here too.
    constexpr std::array<std::string_view, 6> kCommands = {"search",   "set",  "apply",
                                                           "diagnose", "plan", "watch"};
    std::vector<std::string_view> named;
    for (std::size_t next = 1; next < arguments.size(); ++next) {
      const std::string& argument = arguments[next];
      if (argument == "--lang") {
        ++next;
      } else if (argument != "--verbose" && argument != "-v" && !argument.starts_with("--lang=")) {
        named.push_back(argument);
      }
    }
    if (named.size() > 1 ||
        (named.size() == 1 && std::ranges::find(kCommands, named[0]) == kCommands.end())) {
      return Fail("help takes one command: search, set, apply, diagnose, plan or watch",
                  errorLanguage);
    }
    options.help = true;
    return ParsedOptions{options, {}};
  }
  if (arguments[0] == "--help" || arguments[0] == "-h") {
    options.help = true;
    return ParsedOptions{options, {}};
  }
  if (arguments[0] == "--version") {
    options.version = true;
    return ParsedOptions{options, {}};
  }
  if (arguments[0] == "search") {
    options.command = Command::Search;
  } else if (arguments[0] == "set") {
    options.command = Command::Set;
  } else if (arguments[0] == "apply") {
    options.command = Command::Apply;
  } else if (arguments[0] == "diagnose") {
    options.command = Command::Diagnose;
  } else if (arguments[0] == "plan") {
    options.command = Command::Plan;
  } else if (arguments[0] == "watch") {
    options.command = Command::Watch;
  } else {
    return Fail("unknown command '{}'; try 'netlaro-cli --help'", errorLanguage, {arguments[0]});
  }
  FlagReader reader{arguments, errorLanguage, 1, {}, {}};
  SetFlagsSeen seen;
  PlanFlagsSeen planSeen;
  std::set<std::string> flagsGiven;
  options.remoteArguments.push_back(arguments[0]);
  while (!reader.AtEnd()) {
    const std::size_t flagStart = reader.next;
    const std::string flag = reader.TakeFlag();
    // A second value would silently replace the first (a second --mac, another device).
    // Only search and watch run on several sites at once.
    const bool repeatable = flag == "--via" && (options.command == Command::Search ||
                                                options.command == Command::Watch);
    if (flag.starts_with("-") && flag != "-" && !repeatable &&
        !flagsGiven.insert(LongFlagName(flag)).second) {
      return Fail("{} is given twice", errorLanguage, {LongFlagName(flag)});
    }
    const std::string planPathBefore = options.planPath;
    Taken taken = ReadRemoteFlag(flag, reader, options);
    if (taken == Taken::No) {
      taken = ReadCommonFlag(flag, reader, options);
    }
    if (taken == Taken::No) {
      switch (options.command) {
        case Command::Search:
          taken = ReadSearchFlag(flag, reader, options);
          break;
        case Command::Set:
          taken = ReadSetFlag(flag, reader, options, seen);
          break;
        case Command::Apply:
          taken = ReadApplyFlag(flag, reader, options);
          break;
        case Command::Diagnose:
          taken = ReadDiagnoseFlag(flag, reader, options);
          break;
        case Command::Plan:
          taken = ReadPlanFlag(flag, reader, options, planSeen);
          break;
        case Command::Watch:
          taken = ReadWatchFlag(flag, reader, options);
          break;
      }
    }
    if (taken == Taken::Wrong) {
      return Fail(reader.error);
    }
    if (taken == Taken::No) {
      return Fail("unknown option '{}' for {}; try 'netlaro-cli --help'", errorLanguage,
                  {flag, arguments[0]});
    }
    if (reader.attachedValue) {
      return Fail("{} takes no value", errorLanguage, {flag});
    }
    const bool localOnly = flag == "--via" || flag == "--remote-command" ||
                           (flag == "--format" && options.command == Command::Search) ||
                           (flag == "--output" && options.command == Command::Plan);
    if (options.planPath != planPathBefore) {
      options.remoteArguments.emplace_back("-");
    } else if (!localOnly) {
      options.remoteArguments.insert(options.remoteArguments.end(),
                                     arguments.begin() + static_cast<std::ptrdiff_t>(flagStart),
                                     arguments.begin() + static_cast<std::ptrdiff_t>(reader.next));
    }
  }
  if (options.remoteCommand && options.via.empty()) {
    return Fail("--remote-command needs --via", errorLanguage);
  }
  if (options.help || options.version) {
    return ParsedOptions{options, {}};
  }
  if (options.command == Command::Set && !(seen.mac && seen.change)) {
    return Fail("set needs --mac and at least one of --name, --ip, --mask, --gateway",
                errorLanguage);
  }
  if (options.command == Command::Plan && !(planSeen.ips && planSeen.mask)) {
    return Fail("plan needs --ips FIRST-LAST and --mask", errorLanguage);
  }
  if (options.command == Command::Apply && options.planPath.empty()) {
    return Fail("apply needs a plan file: netlaro-cli apply PLAN.csv", errorLanguage);
  }
  return ParsedOptions{options, {}};
}

std::string VersionText() {
  return "netlaro-cli " NETLARO_VERSION_TEXT "\n";
}

std::string UsageText() {
  return "Usage: netlaro-cli --help | --version | help [COMMAND]\n"
         "       netlaro-cli search [--times N] [--interval MS] [--format table|csv|json]\n"
         "                          [--sort COLUMN[:desc]] [--lang en|ja] [--verbose]\n"
         "       netlaro-cli set --mac MAC [--name NAME] [--ip A] [--mask M] [--gateway G|none]\n"
         "                       [--force] [--yes] [--no-verify] [--times N] [--interval MS]\n"
         "                       [--lang en|ja] [--verbose]\n"
         "       netlaro-cli apply PLAN.csv|- [--yes] [--dry-run] [--no-verify] [--force]\n"
         "                         [--resend] [--format table|json] [--times N] [--interval MS]\n"
         "                         [--lang en|ja] [--verbose]\n"
         "       netlaro-cli diagnose [--format text|json] [--times N] [--interval MS] [--lang "
         "en|ja]\n"
         "       netlaro-cli plan --ips FIRST-LAST --mask M [--gateway G] [--name PATTERN]\n"
         "                        [--match-ip A.B.C.D] [--match-model MODEL]\n"
         "                        [--order mac|ip|name|model] [--output FILE [--force]]\n"
         "                        [--times N] [--interval MS] [--lang en|ja] [--verbose]\n"
         "       netlaro-cli watch [--rounds N] [--every SECONDS] [--gone-after N]\n"
         "                         [--format jsonl|table] [--times N] [--interval MS] [--lang "
         "en|ja]\n"
         "       netlaro-cli COMMAND ... --via DEST [--via DEST]... [--remote-command CMD]\n"
         "\n"
         "search finds the devices on every local IPv4 network and prints them once, at the end.\n"
         "set searches, then changes the settings of the device with that MAC address; its\n"
         "preview shows each value that changes as old -> new, as apply's does.\n"
         "apply searches, then sets up every device of a plan file (- reads standard input),\n"
         "then searches again to verify.\n"
         "plan searches and writes a plan for apply that gives each device found the next\n"
         "free address of a range; it sends nothing.\n"
         "watch searches round after round and writes a line when a device appears, changes\n"
         "or is gone, and when an interface comes or goes (interface-up, interface-down).\n"
         "diagnose searches while counting, then reports interfaces, datagrams, the kernel's\n"
         "drop counters, hints and the devices: why a device is missing or hard to reach.\n"
         "\n"
         "A flag takes its value as --flag VALUE or --flag=VALUE, and may be given once;\n"
         "--lang and --verbose may also stand before the command.\n"
         "  --times N        GetNetworkInfo requests per search, 1 to 99 (default: tool.ini, else "
         "3)\n"
         "  --interval MS    milliseconds between requests, 1000 to 60000 (default: tool.ini,\n"
         "                   else 1000); values outside a range are taken at its nearest end\n"
         "  --format F       search: table (default), csv (RFC 4180, with a header row) or json;\n"
         "                   apply: table (default) or json\n"
         "  --sort COLUMN    model, name, mac, dhcp, ip, subnet or gateway; add :desc to reverse\n"
         "  --lang L         en or ja for headers, status, notes and messages (default: the\n"
         "                   user's locale); JSON and CSV keep their codes\n"
         "  --verbose        show the reply parser's diagnostics on standard error, each with\n"
         "                   the interface that received the datagram and its sender\n"
         "  --mac MAC        the device: six hexadecimal pairs, any letter case, with - or :\n"
         "                   or nothing between them (00:1B:2C:0A:0B:0C, 00-1b-2c-0a-0b-0c,\n"
         "                   001B2C0A0B0C); blanks around the value are ignored\n"
         "  --name NAME      at most 8 ASCII characters; the name of the locked model (ZD-KR270)\n"
         "                   cannot be changed\n"
         "  --ip, --mask, --gateway A.B.C.D\n"
         "                   the new settings; each one left out keeps the device's own value\n"
         "  --gateway none   clear the gateway\n"
         "  --force          send even an address that another found device or this PC uses, or\n"
         "                   that another host answers at (ARP); plan: let --output replace a\n"
         "                   file\n"
         "  --yes            send without asking; without a terminal it is required\n"
         "  --dry-run        apply: show what would be done, send nothing\n"
         "  --no-verify      set: take the device's Success without asking it again; apply: skip\n"
         "                   the search after sending that verifies each row\n"
         "  --resend         apply: send also the rows whose device has every value already\n"
         "                   (without it such a row is unchanged: nothing is sent)\n"
         "\n"
         "  --ips FIRST-LAST plan: the range to take addresses from, in one subnet of --mask\n"
         "  --name PATTERN   plan: {n} is the device's number in the plan from 1, {n:02} the\n"
         "                   same with two digits (CAM{n:02}: CAM01, CAM02, ...); the locked\n"
         "                   model keeps its name; without {n}, one device only. Without it\n"
         "                   every device keeps its name\n"
         "  --match-ip A, --match-model MODEL\n"
         "                   plan: only the devices at that address, of that model (any case)\n"
         "  --order O        plan: the order of the rows, mac (default), ip, name or model;\n"
         "                   name counts numbers by value (CAM9 before CAM10)\n"
         "  --output FILE    plan: write the plan there instead of standard output; checked\n"
         "                   before the search, an existing file needs --force\n"
         "  --rounds N       watch: stop after N rounds (default: until Ctrl+C)\n"
         "  --every SECONDS  watch: the least time from one round's start to the next\n"
         "  --gone-after N   watch: a device missed in N rounds in a row is gone (default 3)\n"
         "  --format F       watch: table (default: a header, local time with its offset) or\n"
         "                   jsonl, one JSON object per event, time in UTC\n"
         "  --via DEST       run the command on another machine through ssh: [user@]host or\n"
         "                   ssh://[user@]host[:port], or local for this PC; search and watch\n"
         "                   take it several times and run every site at once, adding a Site\n"
         "                   column (JSON: site) and site-lost/site-back events. ssh is\n"
         "                   NETLARO_SSH_COMMAND when set; host keys are checked as ssh does\n"
         "  --remote-command CMD\n"
         "                   with --via: the program there (default netlaro-cli)\n"
         "\n"
         "A plan is RFC 4180 CSV with the header mac,name,ip,mask,gateway (any letter case);\n"
         "an empty name keeps the device's name, an empty gateway means none. Rows that are\n"
         "empty or only commas are skipped; a plan over 10 MB is refused. A header separated\n"
         "by ; is read with ; between the columns; empty columns after the last and blanks\n"
         "around values are ignored.\n"
         "An address is free for plan when no other device found keeps it, it is none of this\n"
         "PC's addresses nor the gateway, and it is not the network or broadcast address.\n"
         "Where this PC has an address in its network, plan, set and apply first ask for an\n"
         "address by ARP: plan skips one another host answers at, naming its MAC; set refuses\n"
         "it (exit 2) and apply marks the row conflict, unless --force. A change that moves a\n"
         "device out of the network of the interface it answered on is said (off-subnet).\n"
         "\n"
         "While set and apply send to a device they pin a static ARP (neighbour) entry for its\n"
         "current address on every interface, once confirmed, and remove it when done; this\n"
         "needs root or CAP_NET_ADMIN. They send first on the interface the device answered on.\n"
         "\n"
         "Progress goes to standard error when it is a terminal. Ctrl+C ends a search early\n"
         "and still prints what was found; during set or apply it sends nothing more (a device\n"
         "in the middle of its exchange finishes it). Port 80 needs root or\n"
         "CAP_NET_BIND_SERVICE. Our programs share it (watch beside set); where another\n"
         "program holds it, only the interfaces whose port it takes fail, and the warning\n"
         "names the program and its process.\n"
         "Every command exits 1 when nothing can be sent: no usable IPv4 interface, or port 80\n"
         "on none.\n"
         "Exit status of search: 0 after a completed search, whatever it found; 1 when the\n"
         "search cannot run; 2 for wrong arguments; 130 when interrupted.\n"
         "Exit status of set: 0 changed; 1 failed in the setting or no search; 2 refused\n"
         "(arguments, validation, an address another device or host answers at, not\n"
         "confirmed); 3 no device with that MAC; 130 interrupted.\n"
         "Exit status of apply: 0 when every row was (or with --dry-run would be) applied and\n"
         "verified, or unchanged; 1 when any row was refused, not found, in conflict, failed\n"
         "or not verified; 2 for wrong arguments, a malformed plan or no confirmation; 130\n"
         "interrupted. A line on standard error sums the rows up.\n"
         "Exit status of diagnose: 0 when the search ran on at least one interface, whatever it\n"
         "found; 1 when it could run on none; 2 for wrong arguments; 130 interrupted (the\n"
         "report so far is still printed).\n"
         "Exit status of plan: 0 with a plan; 1 when the search cannot run; 2 for wrong\n"
         "arguments, a bad pattern, an --output that exists or cannot be written, or a range\n"
         "too small; 3 when no device matches; 130 interrupted (no plan is written).\n"
         "Exit status of watch: 0 after --rounds rounds; 1 when no round could search; 2 for\n"
         "wrong arguments; 130 interrupted (every event so far is written).\n"
         "With --via: a failing site is one line on standard error and the others are still\n"
         "printed; search and watch exit 1 when any site failed; set, apply, plan and\n"
         "diagnose exit as the remote command did, or 1 when the site could not run it.\n";
}

}  // namespace netlaro::cli
