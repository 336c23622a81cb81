#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/options/cli_options.h"

namespace netlaro::cli {
namespace {

using Words = std::vector<std::string>;

TEST(ViaOptions, SitesAndTheArgumentsThatGoToThem) {
  const struct {
    Words arguments;
    Words via;
    Words remote;  // what the program on a site is given
  } cases[] = {
      // search: several sites; its --format is chosen here, the rest goes on.
      {{"search", "--via", "a", "--format", "csv", "--via=ssh://b:22", "--sort", "ip:desc"},
       {"a", "ssh://b:22"},
       {"search", "--sort", "ip:desc"}},
      {{"watch", "--via", "local", "--via", "r@c", "--every", "5", "--format", "jsonl"},
       {"local", "r@c"},
       {"watch", "--every", "5", "--format", "jsonl"}},
      // plan writes its file here; apply reads its plan here and sends it on standard input.
      {{"plan", "--ips", "10.77.1.1-10.77.1.9", "--via", "a", "--mask", "255.255.255.0", "--output",
        "p.csv"},
       {"a"},
       {"plan", "--ips", "10.77.1.1-10.77.1.9", "--mask", "255.255.255.0"}},
      {{"apply", "/home/me/plan.csv", "--via", "a", "--yes"}, {"a"}, {"apply", "-", "--yes"}},
      // A value that looks like --via is the value of the flag before it.
      {{"set", "--mac", "00:1B:2C:00:00:01", "--name", "--via", "--via", "a", "--remote-command",
        "/opt/bin/netlaro-cli"},
       {"a"},
       {"set", "--mac", "00:1B:2C:00:00:01", "--name", "--via"}},
      // Hostile values are plain arguments: they go on as they are.
      {{"plan", "--via", "a", "--ips", "10.77.1.1-10.77.1.9", "--mask", "255.255.255.0",
        "--match-model", "x;touch /tmp/owned"},
       {"a"},
       {"plan", "--ips", "10.77.1.1-10.77.1.9", "--mask", "255.255.255.0", "--match-model",
        "x;touch /tmp/owned"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ParsedOptions parsed = ParseCliOptions(c.arguments);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(c.via, parsed.options->via);
    EXPECT_EQ(c.remote, parsed.options->remoteArguments);
  }
}

TEST(ViaOptions, RefusesWhatCannotBeOneSite) {
  const struct {
    Words arguments;
    std::string error;
  } cases[] = {
      {{"set", "--mac", "00:1B:2C:00:00:01", "--name", "A", "--via", "a", "--via", "b"},
       "--via is given twice"},
      {{"search", "--via", "a", "--via", "a"}, "--via a is given twice"},
      {{"search", "--via", "-oProxyCommand=touch /tmp/x"}, "--via takes an ssh destination"},
      {{"search", "--via", ""}, "--via needs a value"},
      {{"search", "--via"}, "--via needs a value"},
      {{"search", "--remote-command", "x"}, "--remote-command needs --via"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ParsedOptions parsed = ParseCliOptions(c.arguments);
    EXPECT_FALSE(parsed.options);
    EXPECT_THAT(parsed.error, testing::HasSubstr(c.error));
  }
}

}  // namespace
}  // namespace netlaro::cli
