// Every command with nothing to send on: it must say so and exit 1, so that a
// script can tell "no network" from "no device" (exit 0 or 3).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/apply/apply_command.h"
#include "cli/apply/plan_command.h"
#include "cli/diagnose/diagnose_command.h"
#include "cli/search/search_command.h"
#include "cli/set/set_command.h"
#include "cli/watch/watch_command.h"
#include "fakes/fake_cli_platform.h"
#include "platform/ipv4_address.h"
#include "support/temp_path.h"

namespace netlaro::cli {
namespace {

using ::testing::HasSubstr;

class NoNetworkTest : public ::testing::Test, protected testing::FakeCliPlatform {
 protected:
  // Sends the parsed options to the function of their command, so the first argument must be the
  // command's name.
  int Run(const std::vector<std::string>& arguments) {
    const ParsedOptions parsed = ParseCliOptions(arguments);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    CliStreams streams{out, err, false, nullptr};
    const CliOptions& options = *parsed.options;
    // There is no default, so a compiler that warns of unhandled enumerators can point here when a
    // command is added.
    switch (options.command) {
      case Command::Search:
        return RunSearchCommand(options, platform, streams, *state);
      case Command::Set:
        return RunSetCommand(options, platform, streams, *state, interrupt);
      case Command::Apply:
        return RunApplyCommand(options, platform, streams, *state, interrupt);
      case Command::Diagnose:
        return RunDiagnoseCommand(options, platform, streams, *state);
      case Command::Plan:
        return RunPlanCommand(options, platform, streams, *state);
      case Command::Watch:
        return RunWatchCommand(options, platform, streams, *state);
    }
    // Reached if no case returned; -1 differs from the expected exit code, so the test fails
    // rather than passing a command that was not run.
    return -1;
  }

  std::unique_ptr<discovery::SearchState> state = std::make_unique<discovery::SearchState>();
  CommandInterrupt interrupt;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(NoNetworkTest, EveryCommandExitsOneWithOneWarning) {
  const std::string planPath = testing::UniqueTempPath("no-network-plan.csv");
  // The unnamed stream closes at the end of this statement, so the plan is complete before apply
  // reads it. Both apply runs share the file in all three networks, hence its removal after the
  // loops.
  std::ofstream(planPath)
      << "mac,name,ip,mask,gateway\n00:1B:2C:00:00:01,,10.77.1.5,255.255.0.0,\n";
  const std::vector<std::vector<std::string>> commands = {
      {"search"},
      {"search", "--format", "json"},
      {"plan", "--ips", "10.77.1.1-10.77.1.9", "--mask", "255.255.0.0"},
      {"set", "--mac", "00:1B:2C:00:00:01", "--ip", "10.77.1.5", "--yes"},
      {"apply", planPath, "--yes"},
      {"apply", planPath, "--dry-run"},
      {"watch", "--rounds", "2"},
      {"diagnose"},
  };
  // Three ways to have nothing to send on: no rows, rows that are all marked disconnected, and
  // loopback alone. With eight command lines that makes 24 runs.
  struct Network {
    const char* what;
    std::vector<platform::AddressRow> rows;
  };
  const Network networks[] = {
      {"no IPv4 address at all", {}},
      {"every interface down",
       {{2, platform::Ipv4Address::FromOctets(10, 77, 0, 1), platform::kAddressDisconnected},
        {3, platform::Ipv4Address::FromOctets(10, 78, 0, 1), platform::kAddressDisconnected}}},
      {"loopback only", {{1, platform::Ipv4Address::FromOctets(127, 0, 0, 1), 0}}},
  };
  for (const Network& network : networks) {
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(std::string(network.what) + ": " + ::testing::PrintToString(command));
      addresses.rows = network.rows;
      // The 24 runs share one fixture, so the search state and both streams are renewed before
      // each; a warning left from the run before would satisfy or break the checks below.
      state = std::make_unique<discovery::SearchState>();
      out.str("");
      err.str("");
      EXPECT_EQ(kExitCannotSearch, Run(command));
      const std::string warning = "no usable IPv4 interface; nothing will be sent";
      const std::string said = err.str();
      // This has to hold for the next check to mean anything: find and rfind are also equal when
      // the text is absent, both being npos.
      EXPECT_THAT(said, HasSubstr(warning));
      // Once, also for watch, whose rounds all fail alike.
      EXPECT_EQ(said.find(warning), said.rfind(warning));
      // A command may stop before it opens a socket. The empty test comes first because back()
      // needs an element.
      EXPECT_TRUE(sockets.logs.empty() || sockets.logs.back()->sent.empty());
    }
  }
  std::remove(planPath.c_str());
}

}  // namespace
}  // namespace netlaro::cli
