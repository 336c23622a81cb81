#include "cli/options/cli_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include "cli/options/cli_texts.h"
#include "cli/options/option_table.h"
#include "devicelist/list_columns.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {
namespace {

// The --sort name of each list column, by column number; a column that sorts
// nothing has none.
constexpr std::array<std::string_view, devicelist::kColumnCount> kSortNames = {
    "", "model", "name", "mac", "dhcp", "ip", "subnet", "gateway"};

// The largest number a Count takes.
constexpr int kMostCounted = 1000000;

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

// "A.B.C.D-E.F.G.H": the first and last address of a range.
bool ParseRange(std::string_view text, FlagValue& value) {
  const auto dash = text.find('-');
  if (dash == std::string_view::npos) {
    return false;
  }
  const auto first = platform::ParseDottedIpv4(text.substr(0, dash));
  const auto last = platform::ParseDottedIpv4(text.substr(dash + 1));
  if (!first || !last) {
    return false;
  }
  value.address = *first;
  value.last = *last;
  return true;
}

// The words of a Word row, "table|csv|json", one by one.
std::vector<std::string_view> WordsOf(std::string_view words) {
  std::vector<std::string_view> list;
  for (std::size_t start = 0; start <= words.size();) {
    const std::size_t bar = std::min(words.find('|', start), words.size());
    list.push_back(words.substr(start, bar - start));
    start = bar + 1;
  }
  return list;
}

// "--format takes table, csv or json".
std::string WordsError(const OptionRow& row) {
  const std::vector<std::string_view> words = WordsOf(row.words);
  std::string error = std::string(row.flag) + " takes ";
  for (std::size_t i = 0; i < words.size(); ++i) {
    error += i == 0 ? "" : i + 1 == words.size() ? " or " : ", ";
    error += words[i];
  }
  return error;
}

ParsedOptions Fail(std::string error) {
  return ParsedOptions{std::nullopt, std::move(error)};
}

ParsedOptions Fail(std::string_view english, text::UiLanguage language,
                   std::initializer_list<std::string_view> values = {}) {
  return Fail(Localized(english, language, values));
}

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

// Says why a value is refused: the row's own words, else the kind's. Kinds
// whose words name a flag have none of their own.
std::nullopt_t Refuse(FlagReader& reader, const OptionRow& row, std::string_view kindError = {},
                      std::initializer_list<std::string_view> values = {}) {
  reader.error = row.wrong.empty() ? Localized(kindError, reader.language, values)
                                   : Localized(row.wrong, reader.language);
  return std::nullopt;
}

// Takes the flag's value, if its kind has one, and reads it; none, with
// reader.error said, when it is refused.
std::optional<FlagValue> ReadValue(const OptionRow& row, FlagReader& reader,
                                   const CliOptions& options) {
  FlagValue value;
  const std::string_view flag = row.flag;
  if (row.kind == ValueKind::None) {
    return value;
  }
  if (row.kind == ValueKind::AddressOrNone && reader.PeekValue() == "none") {
    value.text = *reader.Value();
    value.none = true;
    return value;
  }
  const std::optional<std::string> text = reader.Value();
  value.text = text.value_or("");
  switch (row.kind) {
    case ValueKind::None:
      break;
    case ValueKind::WholeNumber: {
      const auto number = text ? ParseWholeNumber(*text) : std::nullopt;
      if (!number) {
        return Refuse(reader, row, "{} needs a whole number", {flag});
      }
      value.number = *number;
    } break;
    case ValueKind::Count:
      value.number = text ? ParseWholeNumber(*text).value_or(-1) : -1;
      if (value.number < row.least || value.number > kMostCounted) {
        return Refuse(reader, row, "{} takes a whole number from {} to 1000000",
                      {flag, std::to_string(row.least)});
      }
      break;
    case ValueKind::Word:
      if (const std::vector<std::string_view> words = WordsOf(row.words);
          !text || std::ranges::find(words, *text) == words.end()) {
        return Refuse(reader, row, WordsError(row));
      }
      break;
    case ValueKind::Sort: {
      const auto sort = text ? ParseSort(*text) : std::nullopt;
      if (!sort) {
        return Refuse(reader, row);
      }
      value.sort = *sort;
    } break;
    case ValueKind::Address:
    case ValueKind::AddressOrNone: {
      const auto address = text ? platform::ParseDottedIpv4(*text) : std::nullopt;
      if (!address) {
        return Refuse(reader, row, "{} takes four numbers 0 to 255 joined by dots, as 192.168.0.10",
                      {flag});
      }
      value.address = *address;
    } break;
    case ValueKind::Mac: {
      const auto mac = text ? ParseMacArgument(*text) : std::nullopt;
      if (!mac) {
        return Refuse(reader, row);
      }
      value.mac = *mac;
    } break;
    case ValueKind::DeviceName:
      if (!text || !IsTypableDeviceName(*text)) {
        return Refuse(reader, row);
      }
      break;
    case ValueKind::Range:
      if (!text || !ParseRange(*text, value)) {
        return Refuse(reader, row);
      }
      break;
    case ValueKind::Text:
    case ValueKind::File:
      if (value.text.empty()) {
        return Refuse(reader, row, "{} needs a value", {flag});
      }
      break;
    case ValueKind::Destination:
      if (value.text.empty()) {
        reader.error = Localized("{} needs a value", reader.language, {flag});
        return std::nullopt;
      }
      // ssh would take a destination that starts with "-" as one of its options.
      if (value.text.starts_with("-")) {
        return Refuse(reader, row);
      }
      if (std::ranges::find(options.via, value.text) != options.via.end()) {
        reader.error = Localized("--via {} is given twice", reader.language, {value.text});
        return std::nullopt;
      }
      break;
  }
  return value;
}

bool IsFlagOf(const OptionRow& row, std::string_view word) {
  return word == row.flag || (!row.shortFlag.empty() && word == row.shortFlag);
}

const OptionRow* FindRow(std::span<const OptionRow> rows, std::string_view flag) {
  const auto found =
      std::ranges::find_if(rows, [&](const OptionRow& row) { return IsFlagOf(row, flag); });
  return found == rows.end() ? nullptr : &*found;
}

// The long form of a flag, so that "-y" and "--yes" count as one flag given
// twice, whichever command takes it.
std::string LongFlagName(const std::string& flag) {
  const OptionRow* row = FindRow(CommonOptionRows(), flag);
  for (const CommandTable& table : CommandTables()) {
    if (row == nullptr) {
      row = FindRow(table.rows, flag);
    }
  }
  return row != nullptr ? std::string(row->flag) : flag;
}

// How many words a flag that may stand before the command takes at `at`:
// 1 or 2 (with its value), or 0 when the word is no such flag.
std::size_t LeadingFlagWords(const std::vector<std::string>& arguments, std::size_t at) {
  const std::string& word = arguments[at];
  for (const OptionRow& row : CommonOptionRows()) {
    if (!row.beforeCommand) {
      continue;
    }
    if (row.kind == ValueKind::None) {
      if (IsFlagOf(row, word)) {
        return 1;
      }
    } else if (word.starts_with(std::string(row.flag) + "=")) {
      return 1;
    } else if (word == row.flag) {
      return 2;
    }
  }
  return 0;
}

// The command's name, where the arguments give one, and those that may stand
// before it (--lang, --verbose) moved after it; the rest as they were.
std::vector<std::string> CommandFirst(const std::vector<std::string>& arguments) {
  std::size_t next = 0;
  while (next < arguments.size()) {
    const std::size_t words = LeadingFlagWords(arguments, next);
    if (words == 0 || next + words > arguments.size()) {
      break;
    }
    next += words;
  }
  if (next == 0 || next == arguments.size()) {
    return arguments;
  }
  std::vector<std::string> reordered{arguments[next]};
  reordered.insert(reordered.end(), arguments.begin(),
                   arguments.begin() + static_cast<std::ptrdiff_t>(next));
  reordered.insert(reordered.end(), arguments.begin() + static_cast<std::ptrdiff_t>(next + 1),
                   arguments.end());
  return reordered;
}

// "help" and "help COMMAND" show the one help text, which covers every
// command; the flags that may stand before a command may stand here too.
ParsedOptions ReadHelpCommand(const std::vector<std::string>& arguments,
                              text::UiLanguage errorLanguage) {
  std::vector<std::string_view> named;
  for (std::size_t next = 1; next < arguments.size();) {
    const std::size_t words = LeadingFlagWords(arguments, next);
    if (words == 0) {
      named.push_back(arguments[next]);
    }
    next += std::max<std::size_t>(words, 1);
  }
  const auto isCommand = [&](std::string_view name) {
    return std::ranges::any_of(CommandTables(),
                               [&](const CommandTable& table) { return table.name == name; });
  };
  if (named.size() > 1 || (named.size() == 1 && !isCommand(named[0]))) {
    return Fail("help takes one command: search, set, apply, diagnose, plan or watch",
                errorLanguage);
  }
  CliOptions options;
  options.help = true;
  return ParsedOptions{options, {}};
}

// Whether the command has every flag and operand it needs.
bool IsComplete(const CommandTable& table, const std::set<std::string>& given,
                const CliOptions& options) {
  const auto isGiven = [&](std::string_view flag) { return given.contains(std::string(flag)); };
  return std::ranges::all_of(
             table.rows,
             [&](const OptionRow& row) { return !row.required || isGiven(row.flag); }) &&
         (table.oneOf.empty() || std::ranges::any_of(table.oneOf, isGiven)) &&
         (table.operandField == nullptr || !(options.*table.operandField).empty());
}

}  // namespace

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
    return ReadHelpCommand(arguments, errorLanguage);
  }
  if (arguments[0] == "--help" || arguments[0] == "-h") {
    options.help = true;
    return ParsedOptions{options, {}};
  }
  if (arguments[0] == "--version") {
    options.version = true;
    return ParsedOptions{options, {}};
  }
  const std::span<const CommandTable> tables = CommandTables();
  const auto table = std::ranges::find(tables, std::string_view(arguments[0]), &CommandTable::name);
  if (table == tables.end()) {
    return Fail("unknown command '{}'; try 'netlaro-cli --help'", errorLanguage, {arguments[0]});
  }
  options.command = table->command;
  FlagReader reader{arguments, errorLanguage, 1, {}, {}};
  std::set<std::string> flagsGiven;
  options.remoteArguments.push_back(arguments[0]);
  while (!reader.AtEnd()) {
    const std::size_t flagStart = reader.next;
    const std::string flag = reader.TakeFlag();
    const OptionRow* row = FindRow(CommonOptionRows(), flag);
    row = row != nullptr ? row : FindRow(table->rows, flag);
    // A second value would silently replace the first (a second --mac, another device).
    const bool repeatable = row != nullptr && row->repeatsOnSeveralSites && table->severalSites;
    if (flag.starts_with("-") && flag != "-" && !repeatable &&
        !flagsGiven.insert(LongFlagName(flag)).second) {
      return Fail("{} is given twice", errorLanguage, {LongFlagName(flag)});
    }
    if (row == nullptr) {
      const bool operand = table->operandField != nullptr &&
                           (flag == "-" || !flag.starts_with("-")) &&
                           (options.*table->operandField).empty();
      if (!operand) {
        return Fail("unknown option '{}' for {}; try 'netlaro-cli --help'", errorLanguage,
                    {flag, arguments[0]});
      }
      options.*table->operandField = flag;
      // The site is given what is read here on its standard input; an empty
      // word names nothing and goes on as it is.
      options.remoteArguments.emplace_back(flag.empty() ? flag : "-");
      continue;
    }
    const std::optional<FlagValue> value = ReadValue(*row, reader, options);
    if (!value) {
      return Fail(reader.error);
    }
    row->store(*value, options);
    if (reader.attachedValue) {
      return Fail("{} takes no value", errorLanguage, {flag});
    }
    if (!row->staysHere) {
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
  if (!IsComplete(*table, flagsGiven, options)) {
    return Fail(table->incomplete, errorLanguage);
  }
  return ParsedOptions{options, {}};
}

}  // namespace netlaro::cli
