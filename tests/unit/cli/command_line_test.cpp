/*
 * Checks how wrong arguments are reported, first by the parser and then by the step that runs it
 * for the program. ParseCliOptions is given a language and returns the error as bare text;
 * ReadCommandLine works the language out from --lang or the user's locale, writes the error to a
 * stream with the program's name in front, and gives an exit status. The second group uses a fake
 * locale, so the machine's own language has no effect.
 */
#include "cli/options/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/search/search_command.h"

namespace netlaro::cli {
namespace {

// Reports a fixed language name in place of the system's. It takes the English name of the
// language, such as "Japanese", not a code such as "ja".
class NamedLocale final : public platform::UserLocale {
 public:
  explicit NamedLocale(std::string name) : name_(std::move(name)) {}
  std::optional<std::string> EnglishLanguageName() override { return name_; }

 private:
  std::string name_;
};

TEST(ArgumentErrors, SaidInEitherLanguageWithTheirValuesPlaced) {
  struct Case {
    std::vector<std::string> arguments;
    const char* english;
    const char* japanese;
  };
  // In the --times case both spellings, --times=2 and --times 3, count as the same option. In the
  // --every case -1 is read as the option's value and fails the range, not as an unknown option.
  const Case cases[] = {
      {{"serch"},
       "unknown command 'serch'; try 'netlaro-cli --help'",
       "不明なコマンド 'serch' です。'netlaro-cli --help' を参照してください"},
      {{"set", "--format", "json"},
       "unknown option '--format' for set; try 'netlaro-cli --help'",
       "不明なオプション '--format' です (set コマンド)。'netlaro-cli --help' を参照してください"},
      {{"search", "--times=2", "--times", "3"},
       "--times is given twice",
       "--times が 2 回指定されています"},
      {{"watch", "--every", "-1"},
       "--every takes a whole number from 0 to 1000000",
       "--every には 0 から 1000000 までの整数を指定してください"},
      {{"set", "--mac", "00:11:22:33:44:55", "--gateway", "10.0.0"},
       "--gateway takes four numbers 0 to 255 joined by dots, as 192.168.0.10",
       "--gateway には 0 から 255 の数 4 つをドットでつないで指定してください (例: 192.168.0.10)"},
      {{"search", "--verbose=yes"}, "--verbose takes no value", "--verbose には値を付けられません"},
      {{"set", "--mac", "00:11:22:33:44:55"},
       "set needs --mac and at least one of --name, --ip, --mask, --gateway",
       "set には --mac と、--name、--ip、--mask、--gateway の 1 つ以上が必要です"},
      {{"apply"},
       "apply needs a plan file: netlaro-cli apply PLAN.csv",
       "apply には計画ファイルが必要です: netlaro-cli apply PLAN.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    // With no language given the parser answers in English.
    EXPECT_EQ(c.english, ParseCliOptions(c.arguments).error);
    EXPECT_EQ(c.english, ParseCliOptions(c.arguments, text::kEnglish).error);
    EXPECT_EQ(c.japanese, ParseCliOptions(c.arguments, text::kJapanese).error);
  }
}

TEST(ReadCommandLine, AWrongArgumentIsSaidInTheLanguageOfLangElseTheLocaleWithExitTwo) {
  struct Case {
    std::vector<std::string> arguments;
    const char* locale;
    const char* said;
  };
  const Case cases[] = {
      // --lang anywhere, even after the wrong argument, even in the --flag=value form.
      {{"search", "--times", "x", "--lang", "ja"},
       "English",
       "netlaro-cli: --times には整数を指定してください\n"},
      {{"search", "--lang=ja", "--bogus"},
       "English",
       "netlaro-cli: 不明なオプション '--bogus' です (search コマンド)。'netlaro-cli --help' "
       "を参照してください\n"},
      {{"search", "--bogus"},
       "Japanese",
       "netlaro-cli: 不明なオプション '--bogus' です (search コマンド)。'netlaro-cli --help' "
       "を参照してください\n"},
      {{"search", "--lang", "en", "--bogus"},
       "Japanese",
       "netlaro-cli: unknown option '--bogus' for search; try 'netlaro-cli --help'\n"},
      // A --lang that names no language cannot choose the language of its own error.
      {{"search", "--lang", "jp"}, "Japanese", "netlaro-cli: --lang takes en or ja\n"},
      {{"search", "--lang"}, "Japanese", "netlaro-cli: --lang takes en or ja\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    NamedLocale locale(c.locale);
    std::ostringstream err;
    const CommandLine commandLine = ReadCommandLine(c.arguments, locale, err);
    // A failed parse leaves options empty, so a caller has to look here before using them;
    // exitStatus then holds the status to end with.
    EXPECT_FALSE(commandLine.options.has_value());
    EXPECT_EQ(kExitWrongArguments, commandLine.exitStatus);
    EXPECT_EQ(c.said, err.str());
  }
}

TEST(ReadCommandLine, RightArgumentsSayNothing) {
  NamedLocale locale("Japanese");
  std::ostringstream err;
  const CommandLine commandLine =
      ReadCommandLine({"search", "--lang", "ja", "--times", "2"}, locale, err);
  // Stops the test here on failure, because the lines below dereference options.
  ASSERT_TRUE(commandLine.options.has_value());
  EXPECT_EQ(0, commandLine.exitStatus);
  // Compares optionals, so a searchTimes that was never set fails the check without being
  // dereferenced.
  EXPECT_EQ(std::optional(2), commandLine.options->searchTimes);
  EXPECT_EQ("", err.str());
}

}  // namespace
}  // namespace netlaro::cli
