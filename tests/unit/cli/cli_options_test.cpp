#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace netlaro::cli {
namespace {

TEST(CliOptions, ReadsEveryFlag) {
  const ParsedOptions parsed =
      ParseCliOptions({"search", "--times", "5", "--interval", "2000", "--format", "json", "--sort",
                       "ip:desc", "--lang", "ja", "--verbose"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  const CliOptions& options = *parsed.options;
  EXPECT_EQ(5, options.searchTimes);
  EXPECT_EQ(2000, options.searchInterval);
  EXPECT_EQ(OutputFormat::Json, options.format);
  ASSERT_TRUE(options.sort.has_value());
  EXPECT_EQ(5, options.sort->column);
  EXPECT_TRUE(options.sort->descending);
  EXPECT_EQ(shell::kJapanese, options.language);
  EXPECT_TRUE(options.verbose);
}

TEST(CliOptions, DefaultsLeaveTheSettingsToToolIni) {
  const ParsedOptions parsed = ParseCliOptions({"search"});
  ASSERT_TRUE(parsed.options.has_value());
  EXPECT_FALSE(parsed.options->searchTimes.has_value());
  EXPECT_FALSE(parsed.options->searchInterval.has_value());
  EXPECT_EQ(OutputFormat::Table, parsed.options->format);
  EXPECT_FALSE(parsed.options->sort.has_value());
  EXPECT_FALSE(parsed.options->language.has_value());
}

TEST(CliOptions, SortColumnsByName) {
  const std::pair<const char*, int> columns[] = {{"model", 1},  {"name", 2},   {"mac", 3},
                                                 {"dhcp", 4},   {"ip:asc", 5}, {"subnet", 6},
                                                 {"gateway", 7}};
  for (const auto& [text, column] : columns) {
    SCOPED_TRACE(text);
    const ParsedOptions parsed = ParseCliOptions({"search", "--sort", text});
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    EXPECT_EQ(column, parsed.options->sort->column);
    EXPECT_FALSE(parsed.options->sort->descending);
  }
}

TEST(CliOptions, WrongArgumentsSayWhy) {
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"find"},
      {"search", "--times"},
      {"search", "--times", "three"},
      {"search", "--interval", "10x"},
      {"search", "--format", "xml"},
      {"search", "--sort", "no"},
      {"search", "--sort", "ip:up"},
      {"search", "--lang", "de"},
      {"search", "--bogus"},
  };
  for (const auto& arguments : wrong) {
    SCOPED_TRACE(arguments.empty() ? "(none)" : arguments.back());
    const ParsedOptions parsed = ParseCliOptions(arguments);
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_FALSE(parsed.error.empty());
  }
}

TEST(CliOptions, HelpAnywhere) {
  EXPECT_TRUE(ParseCliOptions({"--help"}).options->help);
  EXPECT_TRUE(ParseCliOptions({"search", "--help"}).options->help);
}

}  // namespace
}  // namespace netlaro::cli
