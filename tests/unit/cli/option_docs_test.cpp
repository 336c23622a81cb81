// The manual page, the bash completion and the README name the flags again;
// these tests hold them to the option tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options/option_table.h"

namespace netlaro::cli {
namespace {

using Flags = std::vector<std::string>;

// The build must define NETLARO_SOURCE_DIR as the root of the source tree. Paths start there, so
// the tests do not depend on the directory they are run from.
const std::filesystem::path kSource = NETLARO_SOURCE_DIR;

// A file that cannot be opened is recorded as a failure and read as empty text; the caller goes
// on.
std::string ReadSourceFile(const std::filesystem::path& relative) {
  std::ifstream file(kSource / relative);
  EXPECT_TRUE(file.good()) << relative;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A final newline adds no empty line: "a\nb\n" gives "a" and "b". An empty line in the middle is
// kept, and a last line without a newline too.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The flags a text names, long and short, in order: "-v", "--no-verify".
Flags FlagsIn(const std::string& text) {
  // A hyphen starts a flag only at the beginning of the text or after a space, quote, comma, "["
  // or "|", so the one inside "off-subnet" is passed over. In "PLAN.csv|-]" the bare "-" is no
  // flag either, as a small letter must follow.
  static const std::regex kFlag(R"((?:^|[\s",\[|])(--?[a-z][a-z-]*))");
  Flags flags;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kFlag);
       it != std::sregex_iterator(); ++it) {
    // Group 1 is the flag without the character before it.
    flags.push_back((*it)[1]);
  }
  return flags;
}

Flags LongFlags(const Flags& flags) {
  Flags longOnes;
  std::copy_if(flags.begin(), flags.end(), std::back_inserter(longOnes),
               [](const std::string& flag) { return flag.starts_with("--"); });
  return longOnes;
}

// Long flags alone, in table order. Comparing this list with FlagsIn therefore also checks the
// order in which a document names them.
Flags TableFlags(std::span<const OptionRow> rows) {
  Flags flags;
  for (const OptionRow& row : rows) {
    flags.emplace_back(row.flag);
  }
  return flags;
}

// A set, for places where the order of short and long flags does not matter. Rows without a short
// flag add one entry.
std::set<std::string> TableShortAndLongFlags(std::span<const OptionRow> rows) {
  std::set<std::string> flags;
  for (const OptionRow& row : rows) {
    flags.emplace(row.flag);
    if (!row.shortFlag.empty()) {
      flags.emplace(row.shortFlag);
    }
  }
  return flags;
}

// Looks in the command's own rows before the common ones. The pointer leads into the table's rows;
// null means that neither has the flag.
const OptionRow* RowOf(const CommandTable& table, std::string_view flag) {
  for (const std::span<const OptionRow> rows : {table.rows, CommonOptionRows()}) {
    for (const OptionRow& row : rows) {
      if (row.flag == flag) {
        return &row;
      }
    }
  }
  return nullptr;
}

// Empty pieces are dropped, so "a||b" gives a and b, and order and repeats do not count.
std::set<std::string> Words(std::string_view text, char separator) {
  std::set<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; std::getline(in, word, separator);) {
    if (!word.empty()) {
      words.insert(word);
    }
  }
  return words;
}

// A manual page's text as it reads: "\-" a hyphen, no font changes.
std::string Unescaped(std::string roff) {
  // Font changes go first, then the escaped hyphens: "\fB\-\-yes\fR" becomes "\-\-yes" and then
  // "--yes", which FlagsIn can read.
  roff = std::regex_replace(roff, std::regex(R"(\\f[RBIP])"), "");
  return std::regex_replace(roff, std::regex(R"(\\-)"), "-");
}

struct ManSection {
  std::vector<std::string> synopsis;  // from the .SS line to the first .PP
  std::vector<std::string> tags;      // each line after a .TP
};

// The section of `name` in one of the page's files, or the lines between two
// headings of the page's head.
ManSection ReadManSection(const std::string& roff, const std::string& start,
                          const std::string& end) {
  ManSection section;
  bool inside = false;
  bool inSynopsis = true;
  bool tagNext = false;
  for (const std::string& raw : Lines(roff)) {
    // Lines are unescaped before they are compared, so `start` and `end` must be given as they
    // read, without roff escapes.
    const std::string line = Unescaped(raw);
    if (!inside) {
      // The heading itself belongs to neither list; collecting begins with the line after it. With
      // an empty `end` the section runs to the end of the text.
      inside = line == start;
      continue;
    }
    if (!end.empty() && line == end) {
      break;
    }
    // The first of these macros ends the synopsis for good, as nothing sets the flag again.
    if (line.starts_with(".PP") || line.starts_with(".TP")) {
      inSynopsis = false;
    }
    if (inSynopsis) {
      section.synopsis.push_back(line);
    }
    if (tagNext) {
      section.tags.push_back(line);
    }
    // Set after the test above, so that the line following .TP is taken and not .TP itself. Of
    // ".TP", "-y, --yes", "send without asking", the second alone becomes a tag.
    tagNext = line.starts_with(".TP");
  }
  // Still false when the heading was never met; without this check a renamed heading would look
  // like an empty section.
  EXPECT_TRUE(inside) << start;
  return section;
}

std::string ManFileOf(std::string_view command) {
  for (const auto& entry :
       std::filesystem::directory_iterator(kSource / "packaging/man/netlaro-cli")) {
    const std::string name = entry.path().filename().string();
    // The hyphen before the name keeps a command from matching a file whose last word merely ends
    // in the same letters. Directory order is unspecified, so one file at most should fit.
    if (name.ends_with("-" + std::string(command) + ".roff")) {
      // Made relative again because ReadSourceFile puts kSource in front.
      return ReadSourceFile(entry.path().lexically_relative(kSource));
    }
  }
  ADD_FAILURE() << "no manual page file for " << command;
  return {};
}

// The newline after each line also parts the last word of one from a flag that begins the next,
// which FlagsIn needs to see it.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

TEST(OptionDocs, EachCommandsManualSectionNamesTheFlagsOfItsTable) {
  for (const CommandTable& table : CommandTables()) {
    SCOPED_TRACE(table.name);
    const ManSection section =
        ReadManSection(ManFileOf(table.name), ".SS \"" + std::string(table.name) + "\"", "");
    const std::string synopsis = Joined(section.synopsis);
    // Compares lists, so the synopsis must name the long flags in table order, once each, and no
    // short ones.
    EXPECT_EQ(TableFlags(table.rows), FlagsIn(synopsis));
    EXPECT_THAT(synopsis, ::testing::HasSubstr("common options"));
    std::set<std::string> described;
    for (const std::string& tag : section.tags) {
      for (const std::string& flag : FlagsIn(tag)) {
        described.insert(flag);
      }
    }
    EXPECT_EQ(TableShortAndLongFlags(table.rows), described);
  }
}

TEST(OptionDocs, TheManualsCommonOptionsAreTheCommonTable) {
  const ManSection section =
      ReadManSection(ReadSourceFile("packaging/man/netlaro-cli/00-head.roff"), ".SH COMMON OPTIONS",
                     ".SH COMMANDS");
  // A list and not a set, because the long flags are checked in table order first; the short ones
  // are added in the second comparison, where order is dropped.
  Flags described;
  for (const std::string& tag : section.tags) {
    for (const std::string& flag : FlagsIn(tag)) {
      described.push_back(flag);
    }
  }
  EXPECT_EQ(TableFlags(CommonOptionRows()), LongFlags(described));
  EXPECT_EQ(TableShortAndLongFlags(CommonOptionRows()),
            std::set<std::string>(described.begin(), described.end()));
}

// The completion's lists, by the names it gives them.
class CompletionLists {
 public:
  // Reads the script line by line and knows two forms: NAME="words" for a list, and [key]="words"
  // inside an associative array. Either must stand on a single line to be found.
  explicit CompletionLists(const std::string& script) {
    static const std::regex kList(R"re(^(_netlaro_cli_\w+)="([^"]*)")re");
    static const std::regex kEntry(R"re(^\s*\[([^\]]+)\]="([^"]*)")re");
    std::string array;
    for (const std::string& line : Lines(script)) {
      std::smatch match;
      if (line.starts_with("declare -gA ")) {
        // "declare -gA " is 12 characters long, so the name runs from there to the equals sign:
        // "declare -gA _netlaro_cli_flags=(" gives "_netlaro_cli_flags".
        array = line.substr(12, line.find('=') - 12);
      } else if (line == ")") {
        // A line with the closing bracket alone ends the array; entries after it are ignored until
        // the next declare.
        array.clear();
      } else if (std::regex_search(line, match, kList)) {
        lists_[match[1]] = match[2];
      } else if (!array.empty() && std::regex_search(line, match, kEntry)) {
        arrays_[array][match[1]] = match[2];
      }
    }
  }
  std::string List(const std::string& name) const {
    const auto found = lists_.find(name);
    EXPECT_NE(lists_.end(), found) << name;
    return found == lists_.end() ? "" : found->second;
  }
  // Returns a reference into this object, valid while it lives. For an unknown name it is a static
  // empty map, so the caller can go on after the recorded failure.
  const std::map<std::string, std::string>& Array(const std::string& name) const {
    static const std::map<std::string, std::string> kNone;
    const auto found = arrays_.find(name);
    EXPECT_NE(arrays_.end(), found) << name;
    return found == arrays_.end() ? kNone : found->second;
  }

 private:
  std::map<std::string, std::string> lists_;
  std::map<std::string, std::map<std::string, std::string>> arrays_;
};

TEST(OptionDocs, TheCompletionOffersTheTablesFlagsAndValues) {
  const CompletionLists completion(ReadSourceFile("packaging/bash-completion/netlaro-cli"));
  Flags commands;
  for (const CommandTable& table : CommandTables()) {
    commands.emplace_back(table.name);
  }
  std::istringstream named(completion.List("_netlaro_cli_commands"));
  // The iterator splits at white space, and the commands must come in the order of the tables.
  EXPECT_EQ(commands, Flags(std::istream_iterator<std::string>(named), {}));
  EXPECT_EQ(TableFlags(CommonOptionRows()), FlagsIn(completion.List("_netlaro_cli_common_flags")));

  const auto& flags = completion.Array("_netlaro_cli_flags");
  std::set<std::string> repeatable;
  std::set<std::string> freeValues;
  std::set<std::string> fileValues;
  for (const CommandTable& table : CommandTables()) {
    SCOPED_TRACE(table.name);
    const auto own = flags.find(std::string(table.name));
    // Ends the test here if the command has no entry, as the next line reads through the iterator.
    ASSERT_NE(flags.end(), own);
    EXPECT_EQ(TableFlags(table.rows), FlagsIn(own->second));
    for (const std::span<const OptionRow> rows : {table.rows, CommonOptionRows()}) {
      for (const OptionRow& row : rows) {
        if (row.repeatsOnSeveralSites && table.severalSites) {
          repeatable.insert(std::string(table.name) + ":" + std::string(row.flag));
        }
        // Sorts flags by what may follow them. A kind not named here counts as a free value, so a
        // new one must be in the completion's list or get its own case. AddressOrNone lands there
        // and also has words to offer, checked further down.
        switch (row.kind) {
          case ValueKind::None:
          case ValueKind::Word:
          case ValueKind::Sort:
          case ValueKind::Destination:  // this PC and the hosts ssh knows
            break;
          case ValueKind::File:
            fileValues.emplace(row.flag);
            break;
          default:
            freeValues.emplace(row.flag);
        }
      }
    }
  }
  EXPECT_EQ(repeatable, Words(completion.List("_netlaro_cli_repeatable"), ' '));
  EXPECT_EQ(freeValues, Words(completion.List("_netlaro_cli_free_values"), ' '));
  EXPECT_EQ(fileValues, Words(completion.List("_netlaro_cli_file_values"), ' '));

  // The words offered after a flag: "COMMAND:FLAG" where they differ by command.
  const auto& values = completion.Array("_netlaro_cli_values");
  for (const CommandTable& table : CommandTables()) {
    for (const std::span<const OptionRow> rows : {table.rows, CommonOptionRows()}) {
      for (const OptionRow& row : rows) {
        const std::string flag(row.flag);
        SCOPED_TRACE(std::string(table.name) + " " + flag);
        // An entry for this command goes before one for the flag in general: "search:--format" is
        // tried first, then "--format".
        auto offered = values.find(std::string(table.name) + ":" + flag);
        if (offered == values.end()) {
          offered = values.find(flag);
        }
        const bool hasWords = row.kind == ValueKind::Word || row.kind == ValueKind::AddressOrNone;
        if (hasWords) {
          ASSERT_NE(values.end(), offered);
          EXPECT_EQ(Words(row.words, '|'), Words(offered->second, ' '));
        } else if (row.kind == ValueKind::Sort) {
          // For a sort flag it is enough that words are offered; which ones is not compared.
          EXPECT_NE(values.end(), offered);
        } else {
          EXPECT_EQ(values.end(), offered);
        }
      }
    }
  }
  // The other direction: an entry tied to a command must name one that exists and a flag it takes.
  // "set:--ip" splits at index 3 into "set" and "--ip". This finds entries left behind when a flag
  // is dropped from the tables.
  for (const auto& [key, words] : values) {
    const std::string::size_type colon = key.find(':');
    if (colon != std::string::npos) {
      const auto table =
          std::ranges::find(CommandTables(), key.substr(0, colon), &CommandTable::name);
      ASSERT_NE(CommandTables().end(), table) << key;
      EXPECT_NE(nullptr, RowOf(*table, key.substr(colon + 1))) << key;
    }
  }
}

TEST(OptionDocs, TheReadmesCommandLinesNameTheFlagsOfTheirTables) {
  std::vector<std::string> lines = Lines(ReadSourceFile("README.md"));
  // Drops what stands before the heading, so that an earlier example is not taken for the usage.
  // If the heading is gone, so are all the lines, and the ASSERT below fails.
  lines.erase(lines.begin(), std::ranges::find(lines, "## Tools"));
  for (const CommandTable& table : CommandTables()) {
    SCOPED_TRACE(table.name);
    // The space at the end keeps a command from matching a longer name that begins the same way.
    const std::string start = "netlaro-cli " + std::string(table.name) + " ";
    const auto first = std::ranges::find_if(
        lines, [&](const std::string& line) { return line.starts_with(start); });
    ASSERT_NE(lines.end(), first);
    std::string usage = first->substr(start.size());
    // Lines indented by two spaces continue the usage and are joined to it; the first other line
    // ends it.
    for (auto next = first + 1; next != lines.end() && next->starts_with("  "); ++next) {
      usage += " " + *next;
    }
    EXPECT_EQ(TableFlags(table.rows), FlagsIn(" " + usage));
  }
}

}  // namespace
}  // namespace netlaro::cli
