/*
 * Passes argument lists to ParseDevsimOptions and checks the options it fills in, or the exact
 * message when it refuses them. An option's value may follow as the next argument or after an
 * equals sign, and both forms are mixed here. A refused command line must leave the caller's
 * options as they were. The usage and version texts are checked only for what they must contain.
 */
#include "devsim_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace netlaro::devsim {
namespace {

// Takes a vector so that the tests can write the arguments as a braced list.
bool Parse(std::vector<std::string_view> arguments, DevsimOptions& options, std::string& error) {
  return ParseDevsimOptions(arguments, options, error);
}

TEST(DevsimOptions, DefaultsServeFourGeneratedDevicesPolitely) {
  DevsimOptions options;
  std::string error;
  ASSERT_TRUE(Parse({}, options, error)) << error;
  EXPECT_EQ(4u, options.count);
  EXPECT_TRUE(options.devicesFile.empty());
  EXPECT_TRUE(options.links.empty());
  EXPECT_FALSE(options.behaviour.answerReady);
  EXPECT_EQ(SetResult::kSuccess, options.behaviour.setResult);
  EXPECT_EQ(ReplyTarget::kSender, options.replyTo);
  // A longest delay of zero means that replies are not held back.
  EXPECT_EQ(0u, options.delay.maxMs);
  EXPECT_FALSE(options.durationSeconds.has_value());
}

TEST(DevsimOptions, ReadsEveryOptionInBothSpellings) {
  DevsimOptions options;
  std::string error;
  // --links and --fault are given twice on purpose: a repeated option adds to its list and does
  // not replace it. A lone "-" after --log is a value, not an option.
  ASSERT_TRUE(Parse({"--links",
                     "a-l0,a-l1",
                     "--links=a-l2",
                     "--count=12",
                     "--answer-ready",
                     "--set-result",
                     "silent",
                     "--reply-to=group",
                     "--delay",
                     "5-250",
                     "--seed",
                     "18446744073709551615",
                     "--fault",
                     "oversized",
                     "--fault=not-json",
                     "--log",
                     "-",
                     "--duration",
                     "3",
                     "--ready-file",
                     "/tmp/r"},
                    options, error))
      << error;
  // The names of both --links options, in the order given, with the comma-separated ones split.
  EXPECT_EQ((std::vector<std::string>{"a-l0", "a-l1", "a-l2"}), options.links);
  EXPECT_EQ(12u, options.count);
  EXPECT_TRUE(options.behaviour.answerReady);
  EXPECT_EQ(SetResult::kSilent, options.behaviour.setResult);
  EXPECT_EQ(ReplyTarget::kGroup, options.replyTo);
  EXPECT_EQ(5u, options.delay.minMs);
  EXPECT_EQ(250u, options.delay.maxMs);
  // The largest unsigned 64-bit number, which would not survive being read through a signed or
  // narrower type.
  EXPECT_EQ(18446744073709551615u, options.seed);
  EXPECT_EQ((std::vector<FaultKind>{FaultKind::kOversized, FaultKind::kNotJson}),
            options.behaviour.faults);
  EXPECT_EQ("-", options.logPath);
  // Comparing a number with the optional fails when the optional is empty, so this also checks
  // that a duration was set.
  EXPECT_EQ(3u, options.durationSeconds);
  EXPECT_EQ("/tmp/r", options.readyFile);

  // This reuses an options object whose count was set by the first command line, yet --devices is
  // accepted: the two exclude each other only within one command line. A delay given as a single
  // number sets both ends of the range.
  ASSERT_TRUE(Parse({"--devices", "lab.csv", "--delay", "40", "--help"}, options, error));
  EXPECT_EQ("lab.csv", options.devicesFile);
  EXPECT_EQ(40u, options.delay.minMs);
  EXPECT_EQ(40u, options.delay.maxMs);
  EXPECT_TRUE(options.help);
}

TEST(DevsimOptions, VersionIsAFlagAndItsLineNamesTheProgram) {
  DevsimOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--version"}, options, error)) << error;
  EXPECT_TRUE(options.version);
  EXPECT_FALSE(options.help);
  // A flag refuses a value even when it is attached with an equals sign.
  EXPECT_FALSE(Parse({"--version=1"}, options, error));
  EXPECT_EQ("--version takes no value", error);
  // Only the start and the end of the line are fixed, so a new version number does not break the
  // test.
  EXPECT_TRUE(DevsimVersion().starts_with("netlaro-devsim "));
  EXPECT_TRUE(DevsimVersion().ends_with("\n"));
}

TEST(DevsimOptions, RefusesBadCommandLinesAndSaysWhy) {
  // Several cases sit just past a limit: 4097 for a count of at most 4096, 60001 for a delay of at
  // most 60000, 0 for a duration. "--count -1" gets the range message and not "unknown option",
  // which shows that the argument after an option is taken as its value even when it begins with a
  // dash.
  const struct {
    std::vector<std::string_view> arguments;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-c", "4"}, "unknown option -c"},
      {{"devices.csv"}, "unexpected argument devices.csv"},
      {{"--count"}, "--count needs a value"},
      {{"--count", "-1"}, "--count takes a number from 0 to 4096"},
      {{"--count", "4097"}, "--count takes a number from 0 to 4096"},
      {{"--count", "4x"}, "--count takes a number from 0 to 4096"},
      {{"--count", "2", "--devices", "x.csv"}, "--count and --devices exclude each other"},
      {{"--links", "a,,b"}, "--links takes interface names separated by commas"},
      {{"--set-result", "ok"}, "--set-result takes success, failure, silent or forgetful"},
      {{"--reply-to", "all"}, "--reply-to takes sender or group"},
      {{"--delay", "9-3"}, "--delay takes MIN-MAX in milliseconds, MIN <= MAX <= 60000"},
      {{"--delay", "0-60001"}, "--delay takes MIN-MAX in milliseconds, MIN <= MAX <= 60000"},
      {{"--delay", "-5"}, "--delay takes MIN-MAX in milliseconds, MIN <= MAX <= 60000"},
      {{"--fault", "slow"},
       "unknown fault \"slow\" (malformed, oversized, long-texts, duplicate, wrong-function, "
       "wrong-result, not-json, leading-space)"},
      {{"--duration", "0"}, "--duration takes a whole number of seconds above 0"},
      {{"--seed", "x"}, "--seed takes a number"},
      {{"--answer-ready=yes"}, "--answer-ready takes no value"},
      {{"--log="}, "--log needs a file name or -"},
  };
  for (const auto& [arguments, expected] : cases) {
    SCOPED_TRACE(expected);
    DevsimOptions options;
    // 99 is neither the default 4 nor a number used in the cases. Were the options written while
    // parsing, "--count 2 --devices x.csv" would leave 2 behind, and a reset would leave 4.
    options.count = 99;
    std::string error;
    EXPECT_FALSE(Parse(arguments, options, error));
    EXPECT_EQ(expected, error);
    EXPECT_EQ(99u, options.count);  // untouched on failure
  }
}

TEST(DevsimOptions, UsageNamesEveryOption) {
  for (const char* option :
       {"--devices", "--count", "--links", "--answer-ready", "--set-result", "--reply-to",
        "--delay", "--seed", "--fault", "--log", "--duration", "--ready-file", "--help"}) {
    // Looks for the option anywhere in the text, so the wording and order of the usage stay free.
    EXPECT_NE(std::string_view::npos, DevsimUsage().find(option)) << option;
  }
}

}  // namespace
}  // namespace netlaro::devsim
