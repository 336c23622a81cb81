#include <array>

#include "cli/options/option_table.h"
#include "discovery/search_settings.h"

namespace netlaro::cli {
namespace {

using Kind = ValueKind;
using Value = FlagValue;

constexpr std::array kTimesNumbers = {discovery::kMinSearchTimes, discovery::kMaxSearchTimes,
                                      discovery::kDefaultSearchTimes};
constexpr std::array kIntervalNumbers = {discovery::kMinSearchInterval,
                                         discovery::kMaxSearchInterval,
                                         discovery::kDefaultSearchInterval};

constexpr auto kCommonRows = std::to_array<OptionRow>({
    {.flag = kTimesFlag,
     .kind = Kind::WholeNumber,
     .value = "N",
     .help = "GetNetworkInfo requests per search, {} to {} (default: tool.ini, else {})",
     .store = [](const Value& v, CliOptions& o) { o.searchTimes = v.number; },
     .helpNumbers = kTimesNumbers,
     .inEverySynopsis = true},
    {.flag = kIntervalFlag,
     .kind = Kind::WholeNumber,
     .value = "MS",
     .help = "milliseconds between requests, {} to {} (default: tool.ini, else {}); values "
             "outside a range are taken at its nearest end",
     .store = [](const Value& v, CliOptions& o) { o.searchInterval = v.number; },
     .helpNumbers = kIntervalNumbers,
     .inEverySynopsis = true},
    {.flag = "--lang",
     .kind = Kind::Word,
     .value = "en|ja",
     .help = "en or ja for headers, status, notes and messages (default: the user's locale); "
             "JSON and CSV keep their codes",
     .store = [](const Value& v,
                 CliOptions& o) { o.language = v.text == "ja" ? text::kJapanese : text::kEnglish; },
     .words = "en|ja",
     .beforeCommand = true,
     .inEverySynopsis = true},
    {.flag = "--verbose",
     .shortFlag = "-v",
     .help = "show the reply parser's diagnostics on standard error, each with the interface "
             "that received the datagram and its sender",
     .store = [](const Value&, CliOptions& o) { o.verbose = true; },
     .beforeCommand = true,
     .inEverySynopsis = true},
    {.flag = "--help",
     .shortFlag = "-h",
     .help = "print this help and exit; help COMMAND prints it too",
     .store = [](const Value&, CliOptions& o) { o.help = true; }},
    {.flag = "--version",
     .help = "print the program's name and version and exit",
     .store = [](const Value&, CliOptions& o) { o.version = true; }},
    {.flag = "--via",
     .kind = Kind::Destination,
     .value = "DEST",
     .help = "run the command on another machine through ssh: [user@]host or "
             "ssh://[user@]host[:port], or local for this PC; search and watch take it several "
             "times and run every site at once, adding a Site column (JSON: site) and "
             "site-lost/site-back events. ssh is NETLARO_SSH_COMMAND when set; host keys are "
             "checked as ssh does",
     .store = [](const Value& v, CliOptions& o) { o.via.push_back(v.text); },
     .wrong = "--via takes an ssh destination, [user@]host or ssh://[user@]host[:port]",
     .staysHere = true,
     .repeatsOnSeveralSites = true},
    {.flag = "--remote-command",
     .kind = Kind::Text,
     .value = "CMD",
     .help = "with --via: the program there (default netlaro-cli)",
     .store = [](const Value& v, CliOptions& o) { o.remoteCommand = v.text; },
     .staysHere = true},
});

// Rows that two commands share, word for word.
constexpr OptionRow kYesRow = {.flag = "--yes",
                               .shortFlag = "-y",
                               .help = "send without asking; without a terminal it is required",
                               .store = [](const Value&, CliOptions& o) { o.assumeYes = true; }};
constexpr OptionRow kSendForcedRow = {
    .flag = "--force",
    .help =
        "send even an address that another found device or this PC uses, or that another "
        "host answers at (ARP)",
    .store = [](const Value&, CliOptions& o) { o.force = true; }};

constexpr auto kSearchRows = std::to_array<OptionRow>({
    // The listing is written here, from every site's devices.
    {.flag = "--format",
     .kind = Kind::Word,
     .value = "table|csv|json",
     .help = "table (default), csv (RFC 4180, with a header row) or json",
     .store =
         [](const Value& v, CliOptions& o) {
           o.format = v.text == "csv"    ? OutputFormat::Csv
                      : v.text == "json" ? OutputFormat::Json
                                         : OutputFormat::Table;
         },
     .words = "table|csv|json",
     .staysHere = true},
    {.flag = "--sort",
     .kind = Kind::Sort,
     .value = "COLUMN[:desc]",
     .help = "model, name, mac, dhcp, ip, subnet or gateway; add :desc to reverse",
     .store = [](const Value& v, CliOptions& o) { o.sort = v.sort; },
     .wrong = "--sort takes model, name, mac, dhcp, ip, subnet or gateway, optionally followed "
              "by :asc or :desc"},
});

constexpr auto kSetRows = std::to_array<OptionRow>({
    {.flag = "--mac",
     .kind = Kind::Mac,
     .value = "MAC",
     .help = "the device: six hexadecimal pairs, any letter case, with - or : or nothing "
             "between them (00:1B:2C:0A:0B:0C, 00-1b-2c-0a-0b-0c, 001B2C0A0B0C); blanks around "
             "the value are ignored",
     .store = [](const Value& v, CliOptions& o) { o.set.mac = v.mac; },
     .wrong = "--mac takes six pairs of hexadecimal digits, as 00:1B:2C:0A:0B:0C",
     .required = true},
    {.flag = "--name",
     .kind = Kind::DeviceName,
     .value = "NAME",
     .help = "at most 8 ASCII characters; the name of the locked model (ZD-KR270) cannot be "
             "changed",
     .store = [](const Value& v, CliOptions& o) { o.set.name = v.text; },
     .wrong = "--name takes at most 8 ASCII characters"},
    {.flag = "--ip",
     .kind = Kind::Address,
     .value = "A",
     .help = "the new IP address, A.B.C.D; left out, the device keeps its own",
     .store = [](const Value& v, CliOptions& o) { o.set.ip = v.address; }},
    {.flag = "--mask",
     .kind = Kind::Address,
     .value = "M",
     .help = "the new subnet mask, A.B.C.D; left out, the device keeps its own",
     .store = [](const Value& v, CliOptions& o) { o.set.mask = v.address; }},
    {.flag = "--gateway",
     .kind = Kind::AddressOrNone,
     .value = "G|none",
     .help = "the new default gateway, A.B.C.D, or none to clear it; left out, the device keeps "
             "its own",
     .store =
         [](const Value& v, CliOptions& o) {
           if (v.none) {
             o.set.clearGateway = true;
           } else {
             o.set.gateway = v.address;
           }
         },
     .words = "none"},
    kSendForcedRow,
    kYesRow,
    {.flag = "--no-verify",
     .help = "take the device's Success without asking it again",
     .store = [](const Value&, CliOptions& o) { o.verify = false; }},
});
constexpr std::array<std::string_view, 4> kSetChanges = {"--name", "--ip", "--mask", "--gateway"};

constexpr auto kApplyRows = std::to_array<OptionRow>({
    kYesRow,
    {.flag = "--dry-run",
     .help = "show what would be done, send nothing",
     .store = [](const Value&, CliOptions& o) { o.dryRun = true; }},
    {.flag = "--no-verify",
     .help = "skip the search after sending that verifies each row",
     .store = [](const Value&, CliOptions& o) { o.verify = false; }},
    kSendForcedRow,
    {.flag = "--resend",
     .help = "send also the rows whose device has every value already (without it such a row "
             "is unchanged: nothing is sent)",
     .store = [](const Value&, CliOptions& o) { o.resend = true; }},
    {.flag = "--format",
     .kind = Kind::Word,
     .value = "table|json",
     .help = "table (default) or json",
     .store =
         [](const Value& v, CliOptions& o) {
           o.format = v.text == "json" ? OutputFormat::Json : OutputFormat::Table;
         },
     .words = "table|json"},
});

constexpr auto kPlanRows = std::to_array<OptionRow>({
    {.flag = "--ips",
     .kind = Kind::Range,
     .value = "FIRST-LAST",
     .help = "the range to take addresses from, in one subnet of --mask",
     .store =
         [](const Value& v, CliOptions& o) {
           o.plan.first = v.address;
           o.plan.last = v.last;
         },
     .wrong = "--ips takes FIRST-LAST, as 192.168.0.10-192.168.0.40",
     .required = true},
    {.flag = "--mask",
     .kind = Kind::Address,
     .value = "M",
     .help = "the mask of every row",
     .store = [](const Value& v, CliOptions& o) { o.plan.mask = v.address; },
     .required = true},
    {.flag = "--gateway",
     .kind = Kind::Address,
     .value = "G",
     .help = "the gateway of every row; without it the rows have none",
     .store = [](const Value& v, CliOptions& o) { o.plan.gateway = v.address; }},
    {.flag = "--name",
     .kind = Kind::Text,
     .value = "PATTERN",
     .help = "{n} is the device's number in the plan from 1, {n:02} the same with two digits "
             "(CAM{n:02}: CAM01, CAM02, ...); the locked model keeps its name; without {n}, one "
             "device only. Without it every device keeps its name",
     .store = [](const Value& v, CliOptions& o) { o.plan.namePattern = v.text; }},
    {.flag = "--match-ip",
     .kind = Kind::Address,
     .value = "A.B.C.D",
     .help = "only the devices at that address",
     .store = [](const Value& v, CliOptions& o) { o.plan.matchIp = v.address; }},
    {.flag = "--match-model",
     .kind = Kind::Text,
     .value = "MODEL",
     .help = "only the devices of that model (any case)",
     .store = [](const Value& v, CliOptions& o) { o.plan.matchModel = v.text; }},
    {.flag = "--order",
     .kind = Kind::Word,
     .value = "mac|ip|name|model",
     .help = "the order of the rows, mac (default), ip, name or model; name counts numbers by "
             "value (CAM9 before CAM10)",
     .store =
         [](const Value& v, CliOptions& o) {
           o.plan.order = v.text == "ip"      ? PlanOrder::Ip
                          : v.text == "name"  ? PlanOrder::Name
                          : v.text == "model" ? PlanOrder::Model
                                              : PlanOrder::Mac;
         },
     .words = "mac|ip|name|model"},
    // The plan is written here, whichever site searched.
    {.flag = "--output",
     .kind = Kind::File,
     .value = "FILE",
     .help = "write the plan there instead of standard output; checked before the search, an "
             "existing file needs --force",
     .store = [](const Value& v, CliOptions& o) { o.outputPath = v.text; },
     .staysHere = true},
    {.flag = "--force",
     .help = "let --output replace a file",
     .store = [](const Value&, CliOptions& o) { o.force = true; }},
});

constexpr auto kWatchRows = std::to_array<OptionRow>({
    {.flag = "--rounds",
     .kind = Kind::Count,
     .value = "N",
     .help = "stop after N rounds (default: until Ctrl+C)",
     .store = [](const Value& v, CliOptions& o) { o.watch.rounds = v.number; },
     .least = 1},
    {.flag = "--every",
     .kind = Kind::Count,
     .value = "SECONDS",
     .help = "the least time from one round's start to the next (default: back to back)",
     .store = [](const Value& v, CliOptions& o) { o.watch.everySeconds = v.number; },
     .least = 0},
    {.flag = "--gone-after",
     .kind = Kind::Count,
     .value = "N",
     .help = "a device missed in N rounds in a row is gone (default 3)",
     .store = [](const Value& v, CliOptions& o) { o.watch.goneAfter = v.number; },
     .least = 1},
    {.flag = "--format",
     .kind = Kind::Word,
     .value = "jsonl|table",
     .help = "table (default: a header, local time with its offset) or jsonl, one JSON object "
             "per event, time in UTC",
     .store = [](const Value& v, CliOptions& o) { o.watch.jsonLines = v.text == "jsonl"; },
     .words = "jsonl|table"},
});

constexpr auto kDiagnoseRows = std::to_array<OptionRow>({
    {.flag = "--format",
     .kind = Kind::Word,
     .value = "text|json",
     .help = "text (default) or json",
     .store =
         [](const Value& v, CliOptions& o) {
           o.format = v.text == "json" ? OutputFormat::Json : OutputFormat::Table;
         },
     .words = "text|json"},
});

constexpr auto kCommands = std::to_array<CommandTable>({
    {.name = "search",
     .command = Command::Search,
     .rows = kSearchRows,
     .summary = "search finds the devices on every local IPv4 network and prints them once, at "
                "the end.",
     .severalSites = true},
    {.name = "set",
     .command = Command::Set,
     .rows = kSetRows,
     .summary = "set searches, then changes the settings of the device with that MAC address; "
                "its preview shows each value that changes as old -> new, as apply's does.",
     .oneOf = kSetChanges,
     .incomplete = "set needs --mac and at least one of --name, --ip, --mask, --gateway"},
    {.name = "apply",
     .command = Command::Apply,
     .rows = kApplyRows,
     .summary = "apply searches, then sets up every device of a plan file (- reads standard "
                "input), then searches again to verify.",
     .operand = "PLAN.csv|-",
     .operandField = &CliOptions::planPath,
     .incomplete = "apply needs a plan file: netlaro-cli apply PLAN.csv"},
    {.name = "plan",
     .command = Command::Plan,
     .rows = kPlanRows,
     .summary = "plan searches and writes a plan for apply that gives each device found the "
                "next free address of a range; it sends nothing.",
     .incomplete = "plan needs --ips FIRST-LAST and --mask"},
    {.name = "watch",
     .command = Command::Watch,
     .rows = kWatchRows,
     .summary = "watch searches round after round and writes a line when a device appears, "
                "changes or is gone, and when an interface comes or goes (interface-up, "
                "interface-down).",
     .severalSites = true},
    {.name = "diagnose",
     .command = Command::Diagnose,
     .rows = kDiagnoseRows,
     .summary = "diagnose searches while counting, then reports interfaces, datagrams, the "
                "kernel's drop counters, hints and the devices: why a device is missing or hard "
                "to reach."},
});

}  // namespace

std::span<const OptionRow> CommonOptionRows() {
  return kCommonRows;
}

std::span<const CommandTable> CommandTables() {
  return kCommands;
}

}  // namespace netlaro::cli
