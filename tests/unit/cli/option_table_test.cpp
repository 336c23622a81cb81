#include "cli/options/option_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace netlaro::cli {
namespace {

using ::testing::HasSubstr;

// A flag in both a command's table and the common one would be read by the
// common row alone.
TEST(OptionTables, NoCommandTakesAFlagTwice) {
  for (const CommandTable& table : CommandTables()) {
    SCOPED_TRACE(table.name);
    std::set<std::string_view> seen;
    for (const std::span<const OptionRow> rows : {CommonOptionRows(), table.rows}) {
      for (const OptionRow& row : rows) {
        EXPECT_TRUE(seen.insert(row.flag).second) << row.flag;
        if (!row.shortFlag.empty()) {
          EXPECT_TRUE(seen.insert(row.shortFlag).second) << row.shortFlag;
        }
      }
    }
  }
}

// A value left out is refused by every kind: the error names the flag and
// has its Japanese words.
TEST(OptionTables, EveryRefusedValueIsSaidInBothLanguages) {
  for (const CommandTable& table : CommandTables()) {
    for (const std::span<const OptionRow> rows : {CommonOptionRows(), table.rows}) {
      for (const OptionRow& row : rows) {
        if (row.kind == ValueKind::None) {
          continue;
        }
        SCOPED_TRACE(std::string(table.name) + " " + std::string(row.flag));
        const std::vector<std::string> arguments = {std::string(table.name), std::string(row.flag)};
        const ParsedOptions english = ParseCliOptions(arguments, text::kEnglish);
        const ParsedOptions japanese = ParseCliOptions(arguments, text::kJapanese);
        EXPECT_FALSE(english.options.has_value());
        EXPECT_THAT(english.error, HasSubstr(std::string(row.flag)));
        EXPECT_THAT(japanese.error, HasSubstr(std::string(row.flag)));
        // A --lang that names no language has its error in English, which every user of
        // the flag can read.
        if (row.flag != "--lang") {
          EXPECT_NE(english.error, japanese.error);
        }
      }
    }
  }
}

TEST(UsageText, FitsEightyColumnsAndGivesTheSettingsBounds) {
  const std::string usage = UsageText();
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 79u) << line;
  }
  EXPECT_THAT(usage, HasSubstr("GetNetworkInfo requests per search, 1 to 99 (default:"));
  EXPECT_THAT(usage, HasSubstr("milliseconds between requests, 1000 to 60000 (default:"));
  EXPECT_THAT(usage, HasSubstr("\n       netlaro-cli set --mac MAC [--name NAME] [--ip A]"));
  EXPECT_THAT(usage, HasSubstr("\n       netlaro-cli apply PLAN.csv|- [--yes] [--dry-run]"));
  EXPECT_THAT(usage, HasSubstr("\n  -y, --yes        send without asking"));
}

}  // namespace
}  // namespace netlaro::cli
