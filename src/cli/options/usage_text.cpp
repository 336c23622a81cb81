// --help and --version. The usage lines and the flags' lines come from the
// option tables; what no table holds (the plan's form, the exit statuses) is
// written here.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "cli/options/cli_options.h"
#include "cli/options/option_table.h"
#include "netlaro_version.h"

namespace netlaro::cli {
namespace {

constexpr std::size_t kWidth = 79;       // the longest line
constexpr std::size_t kHelpColumn = 19;  // where a flag's help starts

// What no table holds, a paragraph to an entry; an empty one leaves a blank line.
constexpr auto kNotes = std::to_array<std::string_view>({
    "A plan is RFC 4180 CSV with the header mac,name,ip,mask,gateway (any letter case); an empty "
    "name keeps the device's name, an empty gateway means none. Rows that are empty or only commas "
    "are skipped; a plan over 10 MB is refused. A header separated by ; is read with ; between the "
    "columns; empty columns after the last and blanks around values are ignored.",
    "An address is free for plan when no other device found keeps it, it is none of this PC's "
    "addresses nor the gateway, and it is not the network or broadcast address.",
    "Where this PC has an address in its network, plan, set and apply first ask for an address by "
    "ARP: plan skips one another host answers at, naming its MAC; set refuses it (exit 2) and "
    "apply marks the row conflict, unless --force. A change that moves a device out of the network "
    "of the interface it answered on is said (off-subnet).",
    "",
    "While set and apply send to a device they pin a static ARP (neighbour) entry for its current "
    "address on every interface, once confirmed, and remove it when done; this needs root or "
    "CAP_NET_ADMIN. They send first on the interface the device answered on.",
    "",
    "Progress goes to standard error when it is a terminal. Ctrl+C ends a search early and still "
    "prints what was found; during set or apply it sends nothing more (a device in the middle of "
    "its exchange finishes it). Port 80 needs root or CAP_NET_BIND_SERVICE. Our programs share it "
    "(watch beside set); where another program holds it, only the interfaces whose port it takes "
    "fail, and the warning names the program and its process.",
    "Every command exits 1 when nothing can be sent: no usable IPv4 interface, or port 80 on none.",
    "Exit status of search: 0 after a completed search, whatever it found; 1 when the search "
    "cannot run; 2 for wrong arguments; 130 when interrupted.",
    "Exit status of set: 0 changed; 1 failed in the setting or no search; 2 refused (arguments, "
    "validation, an address another device or host answers at, not confirmed); 3 no device with "
    "that MAC; 130 interrupted.",
    "Exit status of apply: 0 when every row was (or with --dry-run would be) applied and verified, "
    "or unchanged; 1 when any row was refused, not found, in conflict, failed or not verified; 2 "
    "for wrong arguments, a malformed plan or no confirmation; 130 interrupted. A line on standard "
    "error sums the rows up.",
    "Exit status of diagnose: 0 when the search ran on at least one interface, whatever it found; "
    "1 when it could run on none; 2 for wrong arguments; 130 interrupted (the report so far is "
    "still printed).",
    "Exit status of plan: 0 with a plan; 1 when the search cannot run; 2 for wrong arguments, a "
    "bad pattern, an --output that exists or cannot be written, or a range too small; 3 when no "
    "device matches; 130 interrupted (no plan is written).",
    "Exit status of watch: 0 after --rounds rounds; 1 when no round could search; 2 for wrong "
    "arguments; 130 interrupted (every event so far is written).",
    "With --via: a failing site is one line on standard error and the others are still printed; "
    "search and watch exit 1 when any site failed; set, apply, plan and diagnose exit as the "
    "remote command did, or 1 when the site could not run it.",
});

// Appends `words` to `text` word by word, starting a new line indented by
// `indent` where the next word would pass kWidth. `text` ends in the line
// being filled, which is at `column`.
void AppendWrapped(std::string& text, std::string_view words, std::size_t column,
                   std::size_t indent) {
  bool first = true;
  for (std::size_t start = 0; start < words.size();) {
    const std::size_t space = std::min(words.find(' ', start), words.size());
    const std::string_view word = words.substr(start, space - start);
    start = space + 1;
    if (!first && column + 1 + word.size() > kWidth) {
      text += '\n';
      text.append(indent, ' ');
      column = indent;
    } else if (!first) {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
    first = false;
  }
}

// "--flag VALUE", as the usage shows a flag.
std::string FlagWithValue(const OptionRow& row) {
  return row.value.empty() ? std::string(row.flag)
                           : std::string(row.flag) + " " + std::string(row.value);
}

// A usage line: `start`, then `words` wrapped under their first. A bracket
// and what it holds stay on one line.
std::string UsageLine(const std::string& start, std::string_view words) {
  std::string line = start;
  std::size_t column = start.size();
  bool first = true;
  for (std::size_t at = 0; at < words.size();) {
    std::size_t end = at;
    int depth = 0;
    while (end < words.size() && (words[end] != ' ' || depth > 0)) {
      depth += words[end] == '[' ? 1 : words[end] == ']' ? -1 : 0;
      ++end;
    }
    const std::string_view item = words.substr(at, end - at);
    if (!first && column + 1 + item.size() > kWidth) {
      line += '\n';
      line.append(start.size(), ' ');
      column = start.size();
    } else if (!first) {
      line += ' ';
      ++column;
    }
    line += item;
    column += item.size();
    first = false;
    at = end + 1;
  }
  return line + "\n";
}

// "[--flag VALUE]": a flag the command may be given.
std::string Bracketed(const OptionRow& row) {
  std::string text = "[";
  text += FlagWithValue(row);
  text += ']';
  return text;
}

// A command's usage: its operand and flags, then those every command shows.
std::string CommandUsage(const CommandTable& table) {
  std::string words(table.operand);
  const auto add = [&words](const std::string& word) {
    if (!words.empty()) {
      words += ' ';
    }
    words += word;
  };
  for (const OptionRow& row : table.rows) {
    add(row.required ? FlagWithValue(row) : Bracketed(row));
  }
  for (const OptionRow& row : CommonOptionRows()) {
    if (row.inEverySynopsis) {
      add(Bracketed(row));
    }
  }
  return UsageLine("       netlaro-cli " + std::string(table.name) + " ", words);
}

// A flag's help with the row's numbers in its "{}".
std::string HelpWithNumbers(const OptionRow& row) {
  std::string help;
  std::size_t start = 0;
  auto number = row.helpNumbers.begin();
  for (std::size_t hole = row.help.find("{}"); hole != std::string_view::npos;
       hole = row.help.find("{}", start)) {
    help += row.help.substr(start, hole - start);
    if (number != row.helpNumbers.end()) {
      help += std::to_string(*number++);
    }
    start = hole + 2;
  }
  return help + std::string(row.help.substr(start));
}

// "  -v, --verbose    show ...", the help wrapped under itself.
std::string FlagLines(std::span<const OptionRow> rows) {
  std::string text;
  for (const OptionRow& row : rows) {
    std::string entry = "  ";
    if (!row.shortFlag.empty()) {
      entry += std::string(row.shortFlag) + ", ";
    }
    entry += FlagWithValue(row);
    // Two blanks at least between a flag and its help.
    if (entry.size() + 2 > kHelpColumn) {
      entry += '\n';
      entry.append(kHelpColumn, ' ');
    } else {
      entry.resize(kHelpColumn, ' ');
    }
    text += entry;
    AppendWrapped(text, HelpWithNumbers(row), kHelpColumn, kHelpColumn);
    text += "\n";
  }
  return text;
}

}  // namespace

std::string VersionText() {
  return "netlaro-cli " NETLARO_VERSION_TEXT "\n";
}

std::string UsageText() {
  std::string text = "Usage: netlaro-cli --help | --version | help [COMMAND]\n";
  for (const CommandTable& table : CommandTables()) {
    text += CommandUsage(table);
  }
  text += UsageLine("       netlaro-cli COMMAND ... ",
                    "--via DEST [--via DEST]... [--remote-command CMD]") +
          "\n";
  for (const CommandTable& table : CommandTables()) {
    AppendWrapped(text, table.summary, 0, 0);
    text += "\n";
  }

  std::string leading;
  for (const OptionRow& row : CommonOptionRows()) {
    if (row.beforeCommand) {
      leading += (leading.empty() ? "" : " and ") + std::string(row.flag);
    }
  }
  text += "\nA flag takes its value as --flag VALUE or --flag=VALUE, and may be given once;\n" +
          leading + " may also stand before the command.\n\nEvery command takes:\n" +
          FlagLines(CommonOptionRows());
  for (const CommandTable& table : CommandTables()) {
    text += std::string(table.name) + ":\n" + FlagLines(table.rows);
  }
  text += "\n";
  for (const std::string_view paragraph : kNotes) {
    AppendWrapped(text, paragraph, 0, 0);
    text += "\n";
  }
  return text;
}

}  // namespace netlaro::cli
