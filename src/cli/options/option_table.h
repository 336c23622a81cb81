#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cli/options/cli_options.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {

// The command line's flags, one table per command: the parser walks them and
// --help is written from them, so a flag is declared once, here.

// How a flag's value is read, and refused.
enum class ValueKind {
  None,           // a switch: it takes no value
  WholeNumber,    // any whole number; one beyond an int is taken at that end
  Count,          // a whole number from the row's `least` to 1000000
  Word,           // one of the row's `words`
  Sort,           // a sort column, optionally followed by :asc or :desc
  Address,        // four numbers 0 to 255 joined by dots
  AddressOrNone,  // an address, or the word "none"
  Mac,            // six pairs of hexadecimal digits
  DeviceName,     // at most 8 ASCII characters, possibly empty
  Range,          // two addresses joined by "-"
  Text,           // any text but an empty one
  File,           // a file name, not empty
  Destination,    // an ssh destination: not empty, no leading "-", each once
};

// A value as its kind read it.
struct FlagValue {
  std::string text{};               // as given
  int number = 0;                   // WholeNumber, Count
  platform::Ipv4Address address{};  // Address, AddressOrNone, Range's first
  platform::Ipv4Address last{};     // Range's last
  bool none = false;                // AddressOrNone: "none"
  MacBytes mac{};                   // Mac
  SortRequest sort{};               // Sort
};

struct OptionRow {
  std::string_view flag{};       // the long form, "--times"
  std::string_view shortFlag{};  // "-v", or empty
  ValueKind kind = ValueKind::None;
  // The value as the usage shows it ("N", "table|csv|json"); empty for a switch.
  std::string_view value{};
  std::string_view help{};  // the line of --help; "{}" stands for the next of helpNumbers
  void (*store)(const FlagValue& value, CliOptions& options) = nullptr;
  std::string_view words{};  // Word: the values taken, "table|csv|json"
  // The error for a value the kind refuses; empty: the kind's own, which names
  // the flag. Sort, Mac, DeviceName, Range and Destination have none: their rows say it.
  std::string_view wrong{};
  int least = 0;  // Count: the least number taken
  std::span<const int> helpNumbers{};
  bool required = false;               // the command needs it
  bool beforeCommand = false;          // may also stand before the command's name
  bool inEverySynopsis = false;        // shown in each command's line of the usage
  bool staysHere = false;              // not passed on to the program on a site
  bool repeatsOnSeveralSites = false;  // may be given again where the command runs on several sites
};

struct CommandTable {
  std::string_view name{};  // as typed, "search"
  Command command{};
  std::span<const OptionRow> rows{};  // its own flags; every command also takes the common ones
  std::string_view summary{};         // what it does, for --help
  // A word that is no flag: its name in the usage ("PLAN.csv|-") and where it goes.
  std::string_view operand{};
  std::string CliOptions::*operandField = nullptr;
  // At least one of these must be given, besides the required rows.
  std::span<const std::string_view> oneOf{};
  std::string_view incomplete{};  // the error when a required flag or operand is missing
  bool severalSites = false;      // --via may name several sites
};

inline constexpr std::string_view kTimesFlag = "--times";
inline constexpr std::string_view kIntervalFlag = "--interval";

// The flags every command takes.
[[nodiscard]] std::span<const OptionRow> CommonOptionRows();

// Every command's table, in the order of the usage.
[[nodiscard]] std::span<const CommandTable> CommandTables();

}  // namespace netlaro::cli
