/*
 * Hands argument lists to ParseCliOptions and checks the ParsedOptions that comes back, which
 * holds either filled options or an error text. The lists carry no program name, so the command or
 * a flag comes first. Accepted lists are checked field by field, and most of these tests first
 * assert that options is present, because reading an empty optional is undefined; the assert
 * prints the parser's error when it fails. Refused lists stand in tables, where a new case is one
 * more row. The tests share no state and can run in any order.
 */
#include "cli/options/cli_options.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace netlaro::cli {
namespace {

using platform::Ipv4Address;

TEST(CliOptions, ReadsEveryFlag) {
  const ParsedOptions parsed =
      ParseCliOptions({"search", "--times", "5", "--interval", "2000", "--format", "json", "--sort",
                       "ip:desc", "--lang", "ja", "--verbose"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  const CliOptions& options = *parsed.options;
  // searchTimes is an optional, and comparing it with a plain number is false when it is empty, so
  // this line also proves that the value was set.
  EXPECT_EQ(5, options.searchTimes);
  EXPECT_EQ(2000, options.searchInterval);
  EXPECT_EQ(OutputFormat::Json, options.format);
  ASSERT_TRUE(options.sort.has_value());
  EXPECT_EQ(5, options.sort->column);
  EXPECT_TRUE(options.sort->descending);
  EXPECT_EQ(text::kJapanese, options.language);
  EXPECT_TRUE(options.verbose);
}

TEST(CliOptions, DefaultsLeaveTheSettingsToToolIni) {
  const ParsedOptions parsed = ParseCliOptions({"search"});
  ASSERT_TRUE(parsed.options.has_value());
  // An empty optional keeps "not given" apart from any number a user could type. The format has no
  // such state and falls back to Table.
  EXPECT_FALSE(parsed.options->searchTimes.has_value());
  EXPECT_FALSE(parsed.options->searchInterval.has_value());
  EXPECT_EQ(OutputFormat::Table, parsed.options->format);
  EXPECT_FALSE(parsed.options->sort.has_value());
  EXPECT_FALSE(parsed.options->language.has_value());
}

// The names map to fixed column numbers, so "ip" is 5 here and in ReadsEveryFlag. A name without a
// direction sorts ascending, just as "ip:asc" does.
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
  // The longer set rows repeat a valid --mac, --ip and --mask so that the one odd value is what
  // gets them refused. "NineChars" is nine characters, too long for a name. "K\xC3\xB6ln" is five
  // bytes, shorter than the "Door 1" that ReadsSet accepts, so it is refused for its two non-ASCII
  // bytes and not for its length.
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"find"},
      {"search", "--times"},
      {"search", "--times", "three"},
      {"search", "--interval", "10x"},
      {"search", "--format", "xml"},
      {"search", "--sort", "no"},
      {"search", "--sort", ""},  // the row number has no sort name
      {"search", "--sort", ":desc"},
      {"search", "--sort", "ip:up"},
      {"search", "--lang", "de"},
      {"search", "--bogus"},
      {"search", "--yes"},                                 // a flag of another command
      {"set", "--ip", "10.0.0.5", "--mask", "255.0.0.0"},  // no --mac
      {"set", "--mac", "00:11:22:33:44:55"},               // nothing to change
      {"set", "--mac", "00:11:22:33:44:55", "--gateway", "nothing"},
      {"set", "--mac", "00:11:22:33:44", "--ip", "10.0.0.5", "--mask", "255.0.0.0"},
      {"set", "--mac", "00:11:22:33:44:55", "--ip", "10.0.0", "--mask", "255.0.0.0"},
      {"set", "--mac", "00:11:22:33:44:55", "--ip", "10.0.0.256", "--mask", "255.0.0.0"},
      {"set", "--mac", "00:11:22:33:44:55", "--ip", "10.0.0.5", "--mask", "255.0.0.0", "--gateway",
       ""},
      {"set", "--mac", "00:11:22:33:44:55", "--ip", "10.0.0.5", "--mask", "255.0.0.0", "--name",
       "NineChars"},
      {"set", "--mac", "00:11:22:33:44:55", "--ip", "10.0.0.5", "--mask", "255.0.0.0", "--name",
       "K\xC3\xB6ln"},
      {"set", "--sort", "ip"},
      {"apply"},                              // no plan
      {"apply", "a.csv", "b.csv"},            // two plans
      {"apply", "a.csv", "--format", "csv"},  // table or json only
      {"search", "--yes=1"},
      {"apply", "a.csv", "--dry-run=no"},  // a switch takes no value
  };
  for (const auto& arguments : wrong) {
    SCOPED_TRACE(arguments.empty() ? "(none)" : arguments.back());
    const ParsedOptions parsed = ParseCliOptions(arguments);
    EXPECT_FALSE(parsed.options.has_value());
    // Only the presence of a message is checked for this table. Exact wording is compared in the
    // tests for set, repeated flags and help.
    EXPECT_FALSE(parsed.error.empty());
  }
}

TEST(CliOptions, ReadsSet) {
  const ParsedOptions parsed = ParseCliOptions(
      {"set", "--mac", "00-1b-2C-0a-0B-0c", "--name", "Door 1", "--ip", "192.168.1.10", "--mask",
       "255.255.255.0", "--gateway", "0.0.0.0", "--yes", "--lang", "ja"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  const CliOptions& options = *parsed.options;
  EXPECT_EQ(Command::Set, options.command);
  // The outer parentheses are needed: without them the preprocessor would split the macro's
  // arguments at the commas inside the braces.
  EXPECT_EQ((MacBytes{0x00, 0x1B, 0x2C, 0x0A, 0x0B, 0x0C}), options.set.mac);
  EXPECT_EQ(std::optional<std::string>("Door 1"), options.set.name);
  EXPECT_EQ(std::optional(Ipv4Address::FromOctets(192, 168, 1, 10)), options.set.ip);
  EXPECT_EQ(std::optional(Ipv4Address::FromOctets(255, 255, 255, 0)), options.set.mask);
  EXPECT_EQ(std::optional(Ipv4Address()), options.set.gateway);  // typed, not blank
  EXPECT_TRUE(options.assumeYes);
  EXPECT_EQ(text::kJapanese, options.language);

  // One change is enough; what is left out is the device's own.
  const ParsedOptions rename = ParseCliOptions({"set", "--mac", "001b2c0a0b0c", "--name", "CAM9"});
  ASSERT_TRUE(rename.options.has_value()) << rename.error;
  EXPECT_FALSE(rename.options->set.ip.has_value());
  EXPECT_FALSE(rename.options->set.mask.has_value());
  EXPECT_FALSE(rename.options->set.gateway.has_value());
  EXPECT_FALSE(rename.options->set.clearGateway);
  EXPECT_FALSE(rename.options->assumeYes);
  EXPECT_FALSE(rename.options->force);

  // The word "none" counts as a change on its own. It sets clearGateway and leaves gateway empty,
  // which gives three distinct requests: keep the gateway (both unset), set it (gateway filled) or
  // remove it (clearGateway true).
  const ParsedOptions cleared =
      ParseCliOptions({"set", "--mac", "001b2c0a0b0c", "--gateway=none", "--force"});
  ASSERT_TRUE(cleared.options.has_value()) << cleared.error;
  EXPECT_TRUE(cleared.options->set.clearGateway);
  EXPECT_FALSE(cleared.options->set.gateway.has_value());
  EXPECT_TRUE(cleared.options->force);

  // One message covers both halves of the rule. This list has a --mac but no change, since --yes
  // changes nothing on the device; the next has a change but no --mac.
  EXPECT_EQ("set needs --mac and at least one of --name, --ip, --mask, --gateway",
            ParseCliOptions({"set", "--mac", "001b2c0a0b0c", "--yes"}).error);
  EXPECT_EQ("set needs --mac and at least one of --name, --ip, --mask, --gateway",
            ParseCliOptions({"set", "--ip", "10.0.0.5"}).error);
}

TEST(CliOptions, ReadsApply) {
  // A switch stands right before the plan on purpose: --dry-run takes no value, so "rack.csv" must
  // be read as the plan path and not as the switch's value.
  const ParsedOptions parsed =
      ParseCliOptions({"apply", "--dry-run", "rack.csv", "--format", "json", "--yes"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_EQ(Command::Apply, parsed.options->command);
  EXPECT_EQ("rack.csv", parsed.options->planPath);
  EXPECT_TRUE(parsed.options->dryRun);
  EXPECT_TRUE(parsed.options->assumeYes);
  EXPECT_EQ(OutputFormat::Json, parsed.options->format);
  // verify is on unless --no-verify turns it off, the reverse of the other switches, which start
  // false.
  EXPECT_TRUE(parsed.options->verify);
  EXPECT_FALSE(parsed.options->force);

  const ParsedOptions unchecked = ParseCliOptions({"apply", "rack.csv", "--no-verify", "--force"});
  ASSERT_TRUE(unchecked.options.has_value()) << unchecked.error;
  EXPECT_FALSE(unchecked.options->verify);
  EXPECT_TRUE(unchecked.options->force);
}

TEST(CliOptions, ReadsDiagnose) {
  const ParsedOptions parsed = ParseCliOptions(
      {"diagnose", "--format=json", "--times", "2", "--interval", "1500", "--lang", "ja"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_EQ(Command::Diagnose, parsed.options->command);
  EXPECT_EQ(OutputFormat::Json, parsed.options->format);
  EXPECT_EQ(std::optional(2), parsed.options->searchTimes);
  // For diagnose the plain format is spelled "text", yet it gives the same Table value that search
  // has by default.
  EXPECT_EQ(OutputFormat::Table, ParseCliOptions({"diagnose", "--format", "text"}).options->format);
  // The report has no CSV, and no sort or settings flags.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"diagnose", "--format", "csv"},
        {"diagnose", "--sort", "ip"},
        {"diagnose", "--yes"}}) {
    // Every list here has at least two entries, so wrong[1] exists; it names the flag in the
    // failure text.
    EXPECT_FALSE(ParseCliOptions(wrong).options.has_value()) << wrong[1];
  }
}

TEST(CliOptions, FlagEqualsValueReadsAsTwoArguments) {
  // The split is made at the first '='. "--format=x=y" becomes the flag --format with the value
  // "x=y", so the error names '--format' and not '--format=x'.
  const ParsedOptions parsed = ParseCliOptions({"set", "--mac=00:11:22:33:44:55", "--ip=10.0.0.5",
                                                "--mask", "255.0.0.0", "--name=", "--format=x=y"});
  EXPECT_EQ("unknown option '--format' for set; try 'netlaro-cli --help'", parsed.error);
  // The same list without its last flag is accepted, which shows that --format alone caused the
  // refusal above.
  const ParsedOptions good = ParseCliOptions(
      {"set", "--mac=00:11:22:33:44:55", "--ip=10.0.0.5", "--mask", "255.0.0.0", "--name="});
  ASSERT_TRUE(good.options.has_value()) << good.error;
  EXPECT_EQ(std::optional(Ipv4Address::FromOctets(10, 0, 0, 5)), good.options->set.ip);
  // "--name=" gives a present but empty value. It must stay different from nullopt, which means
  // that the name was not mentioned at all.
  EXPECT_EQ(std::optional<std::string>(""), good.options->set.name);
}

TEST(CliOptions, AFlagGivenTwiceIsRefusedByName) {
  // Repeats are refused instead of letting the last value win. They are found by flag and not by
  // spelling: "--times=2" and "--times" are the same flag, and "-y" followed by "--yes" is
  // reported under the long name.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"set", "--mac", "00:11:22:33:44:55", "--mac", "00:11:22:33:44:66", "--ip", "10.0.0.5",
        "--mask", "255.0.0.0"},
       "--mac is given twice"},
      {{"search", "--times=2", "--times", "3"}, "--times is given twice"},
      {{"apply", "a.csv", "-y", "--yes"}, "--yes is given twice"},
  };
  for (const auto& [arguments, error] : cases) {
    SCOPED_TRACE(error);
    const ParsedOptions parsed = ParseCliOptions(arguments);
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(error, parsed.error);
  }
}

TEST(CliOptions, HelpAnywhere) {
  // Help needs no command, and the options are filled even though nothing else was given.
  EXPECT_TRUE(ParseCliOptions({"--help"}).options->help);
  EXPECT_TRUE(ParseCliOptions({"search", "--help"}).options->help);
  EXPECT_TRUE(ParseCliOptions({"help"}).options->help);
  EXPECT_TRUE(ParseCliOptions({"help", "watch"}).options->help);
  EXPECT_TRUE(ParseCliOptions({"--lang", "ja", "help"}).options->help);
  // The first list spells out its type because the loop deduces the element type from it; a bare
  // inner brace list gives the compiler nothing to deduce from. An unknown command and a second
  // command both get the same message.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"help", "dance"}, {"help", "set", "search"}}) {
    EXPECT_EQ("help takes one command: search, set, apply, diagnose, plan or watch",
              ParseCliOptions(wrong).error);
  }
}

// --lang and --verbose may stand before the command, as after it.
TEST(CliOptions, LanguageAndVerboseBeforeTheCommand) {
  const struct {
    std::vector<std::string> arguments;
    bool japanese;
    bool verbose;
  } cases[] = {
      {{"--lang", "ja", "search"}, true, false},
      {{"--lang=ja", "-v", "search", "--times", "2"}, true, true},
      {{"--verbose", "search", "--lang", "ja"}, true, true},
      {{"search", "--verbose"}, false, true},
  };
  for (const auto& c : cases) {
    // The whole list is printed, because the order of the arguments is what sets these cases
    // apart.
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ParsedOptions parsed = ParseCliOptions(c.arguments);
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    EXPECT_EQ(Command::Search, parsed.options->command);
    // Comparing an empty language with kJapanese gives false, so the last case, which has no
    // --lang, needs no branch of its own.
    EXPECT_EQ(c.japanese, parsed.options->language == text::kJapanese);
    EXPECT_EQ(c.verbose, parsed.options->verbose);
  }
  // Flags before and after the command are counted together, so one --lang on each side is a
  // repeat, even with different values.
  EXPECT_EQ("--lang is given twice",
            ParseCliOptions({"--lang", "ja", "search", "--lang", "en"}).error);
  // Unlike --help and --version, a leading --lang does not replace the command.
  EXPECT_FALSE(ParseCliOptions({"--lang", "ja"}).options.has_value());
}

// A number beyond what the program can hold is out of the range like any other.
TEST(CliOptions, HugeNumbersAreTakenAtTheirEnd) {
  // Twenty nines are about 1e20, more than even an unsigned 64-bit integer holds (about 1.8e19),
  // so reading into a wider type and then narrowing would not be enough. Both values are clamped
  // to the nearest end of int and the parse still succeeds.
  const ParsedOptions parsed =
      ParseCliOptions({"search", "--times", "99999999999999999999", "--interval", "-99999999999"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_EQ(std::numeric_limits<int>::max(), parsed.options->searchTimes);
  EXPECT_EQ(std::numeric_limits<int>::min(), parsed.options->searchInterval);
  // Clamping applies to whole numbers only; trailing letters still make the argument wrong.
  EXPECT_FALSE(ParseCliOptions({"search", "--times", "9x"}).options.has_value());
}

TEST(CliOptions, VersionAloneOrWithACommandNeedsNothingElse) {
  // "set" with --version passes although --mac and a change are absent, so the check for required
  // flags must give way to --version. The temporary table lives until the loop ends, because the
  // range-for binds it directly.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--version"}, {"search", "--version"}, {"set", "--version"}}) {
    const ParsedOptions parsed = ParseCliOptions(arguments);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_TRUE(parsed.options->version);
  }
  EXPECT_FALSE(ParseCliOptions({"search"}).options->version);
  // set without its required flags is still refused when --version is not asked.
  EXPECT_FALSE(ParseCliOptions({"set"}).options);
}

TEST(CliOptions, VersionTextIsOneLineWithTheProgramAndAVersion) {
  const std::string text = VersionText();
  EXPECT_TRUE(text.starts_with("netlaro-cli ")) << text;
  EXPECT_TRUE(text.ends_with("\n")) << text;
  // Together with the ends_with check, a count of one means that the only line break is the final
  // character.
  EXPECT_EQ(1, std::count(text.begin(), text.end(), '\n')) << text;
  // Any digit will do, so a new version number does not break this test.
  EXPECT_NE(std::string::npos, text.find_first_of("0123456789")) << text;
}

TEST(CliOptions, ReadsPlanWatchAndApplyFromStandardInput) {
  const ParsedOptions plan =
      ParseCliOptions({"plan", "--ips", "10.77.3.1-10.77.3.40", "--mask=255.255.0.0", "--gateway",
                       "10.77.0.254", "--name", "CAM{n:02}", "--match-ip", "192.168.0.10",
                       "--match-model", "CX-100", "--order", "ip", "--output", "rack.csv"});
  ASSERT_TRUE(plan.options.has_value()) << plan.error;
  // This refers into plan.options and copies nothing, so plan must outlive it.
  const RangePlanRequest& request = plan.options->plan;
  EXPECT_EQ(Command::Plan, plan.options->command);
  // The --ips value is split at its '-' into two addresses, and only these ends are stored.
  EXPECT_EQ(Ipv4Address::FromOctets(10, 77, 3, 1), request.first);
  EXPECT_EQ(Ipv4Address::FromOctets(10, 77, 3, 40), request.last);
  EXPECT_EQ(Ipv4Address::FromOctets(255, 255, 0, 0), request.mask);
  EXPECT_EQ(std::optional(Ipv4Address::FromOctets(10, 77, 0, 254)), request.gateway);
  // The pattern is kept as typed; the parser does not put numbers into {n:02}.
  EXPECT_EQ(std::optional<std::string>("CAM{n:02}"), request.namePattern);
  EXPECT_EQ(std::optional(Ipv4Address::FromOctets(192, 168, 0, 10)), request.matchIp);
  EXPECT_EQ(std::optional<std::string>("CX-100"), request.matchModel);
  EXPECT_EQ(PlanOrder::Ip, request.order);
  EXPECT_EQ("rack.csv", plan.options->outputPath);

  const ParsedOptions watch = ParseCliOptions(
      {"watch", "--rounds", "5", "--every", "10", "--gone-after", "2", "--format", "jsonl"});
  ASSERT_TRUE(watch.options.has_value()) << watch.error;
  EXPECT_EQ(Command::Watch, watch.options->command);
  EXPECT_EQ(std::optional<int>(5), watch.options->watch.rounds);
  EXPECT_EQ(10, watch.options->watch.everySeconds);
  EXPECT_EQ(2, watch.options->watch.goneAfter);
  // watch records "jsonl" in its own jsonLines flag. Plain "json" is refused for this command, as
  // the table in the next test shows.
  EXPECT_TRUE(watch.options->watch.jsonLines);
  const ParsedOptions defaults = ParseCliOptions({"watch"});
  ASSERT_TRUE(defaults.options.has_value()) << defaults.error;
  // Without --rounds the value stays empty, while the other two numbers have real defaults, 0 and
  // 3.
  EXPECT_FALSE(defaults.options->watch.rounds.has_value());
  EXPECT_EQ(0, defaults.options->watch.everySeconds);
  EXPECT_EQ(3, defaults.options->watch.goneAfter);
  EXPECT_FALSE(defaults.options->watch.jsonLines);

  // A lone "-" begins like a flag but must be taken as the plan path. The parser only stores it.
  const ParsedOptions fromInput = ParseCliOptions({"apply", "-", "--yes"});
  ASSERT_TRUE(fromInput.options.has_value()) << fromInput.error;
  EXPECT_EQ("-", fromInput.options->planPath);
}

TEST(CliOptions, WrongPlanAndWatchArgumentsSayWhy) {
  // watch refuses these numbers while parsing, unlike search, which accepts even a huge negative
  // --interval. The last three plan rows are complete apart from one extra or wrong flag, so the
  // missing-flag rule cannot be what refuses them.
  const std::vector<std::vector<std::string>> wrong = {
      {"plan", "--mask", "255.255.0.0"},                                // no --ips
      {"plan", "--ips", "10.77.3.1-10.77.3.9"},                         // no --mask
      {"plan", "--ips", "10.77.3.1", "--mask", "255.255.0.0"},          // no last address
      {"plan", "--ips", "10.77.3.1-10.77.3", "--mask", "255.255.0.0"},  // a short one
      {"plan", "--ips", "10.77.3.1-10.77.3.9", "--mask", "255.255.0.0", "--order", "size"},
      {"plan", "--ips", "10.77.3.1-10.77.3.9", "--mask", "255.255.0.0", "--name", ""},
      {"plan", "--ips", "10.77.3.1-10.77.3.9", "--mask", "255.255.0.0", "--yes"},
      {"watch", "--rounds", "0"},
      {"watch", "--every", "-1"},
      {"watch", "--gone-after", "0"},
      {"watch", "--format", "json"},
      {"apply", "-", "-"},  // two plans
  };
  for (const auto& arguments : wrong) {
    // No row in this table is empty, so back() needs no guard here; an empty row would need the
    // check used in WrongArgumentsSayWhy.
    SCOPED_TRACE(arguments.back());
    const ParsedOptions parsed = ParseCliOptions(arguments);
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_FALSE(parsed.error.empty());
  }
}

}  // namespace
}  // namespace netlaro::cli
