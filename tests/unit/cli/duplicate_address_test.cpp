// `set` and `apply` on the same lab: moving a device onto the address another
// found device answers at is refused by both, unless --force.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "cli/apply/apply_command.h"
#include "cli/set/set_command.h"
#include "fakes/fake_cli_platform.h"
#include "platform/ipv4_address.h"
#include "support/temp_path.h"

namespace netlaro::cli {
namespace {

using ::testing::HasSubstr;

// Puts the three values into the JSON as they are, without escaping, so they must hold no quotes
// or backslashes. The MAC is in the device's form, with hyphens.
std::string Reply(const std::string& mac, const std::string& name, const std::string& ip) {
  return R"({"Function":"GetNetworkInfo","Result":"Success","Return":{"Model":"CX-100",)"
         R"("DeviceName":")" +
         name + R"(","MAC":")" + mac + R"(","DHCP":"Off","IP":")" + ip +
         R"(","SUBNET":"255.255.0.0","GATEWAY":"255.255.255.255"}})";
}

// One interface; CAM1 at 10.77.0.11 is to move onto 10.77.0.12, where CAM2 is.
// Socket 0 searches, socket 1 would carry the change.
class DuplicateAddressTest : public ::testing::TestWithParam<Command>,
                             protected testing::FakeCliPlatform {
 protected:
  DuplicateAddressTest() {
    addresses.rows =
        std::vector<platform::AddressRow>{{2, platform::Ipv4Address::FromOctets(10, 77, 0, 1), 0}};
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "CAM1", "10.77.0.11"),
                          Reply("00-1B-2C-00-00-02", "CAM2", "10.77.0.12")},
                         {R"({"Function":"SetNetworkInfo","Result":"Success","Return":{}})"}};
  }

  // Runs one whole command, from its arguments to its exit code. Both parameters ask for the same
  // change, set by flags and apply by a one-row plan.
  int Move(bool force) {
    std::vector<std::string> arguments;
    const std::string path = testing::UniqueTempPath("netlaro_duplicate_plan.csv");
    if (GetParam() == Command::Set) {
      arguments = {"set", "--mac", "00:1B:2C:00:00:01", "--ip", "10.77.0.12", "--no-verify"};
    } else {
      // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
      // plan before apply opens it. The row leaves name and gateway blank.
      std::ofstream(path, std::ios::binary) << "mac,name,ip,mask,gateway\n"
                                               "00:1B:2C:00:00:01,,10.77.0.12,255.255.0.0,\n";
      arguments = {"apply", path, "--no-verify"};
    }
    // Given with and without --force, so that a refusal cannot come from a confirmation nobody
    // answered.
    arguments.push_back("--yes");
    if (force) {
      arguments.push_back("--force");
    }
    const ParsedOptions parsed = ParseCliOptions(arguments);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    CliStreams streams{out, err, false, nullptr};
    const int code = GetParam() == Command::Set
                         ? RunSetCommand(*parsed.options, platform, streams, *state, interrupt)
                         : RunApplyCommand(*parsed.options, platform, streams, *state, interrupt);
    // For set no file was written; the removal then fails and its result is ignored.
    std::remove(path.c_str());
    return code;
  }

  // The size is tested first, since a refused run may open no second socket and logs[1] would then
  // be out of range.
  bool Sent() const { return sockets.logs.size() > 1 && !sockets.logs[1]->sent.empty(); }

  std::unique_ptr<discovery::SearchState> state = std::make_unique<discovery::SearchState>();
  CommandInterrupt interrupt;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_P(DuplicateAddressTest, RefusedNamingTheDeviceThatHoldsTheAddress) {
  // set refuses as an argument error; apply reports the row in conflict.
  EXPECT_EQ(GetParam() == Command::Set ? kExitRefused : kExitSettingFailed, Move(false));
  EXPECT_FALSE(Sent());
  EXPECT_THAT(err.str() + out.str(),
              HasSubstr("device 00-1B-2C-00-00-02 (CAM2) already uses 10.77.0.12"));
}

// The setup is that of the refused case and --force the one difference, so the two tests together
// show that the flag decides.
TEST_P(DuplicateAddressTest, SentAnywayWithForce) {
  EXPECT_EQ(0, Move(true));
  EXPECT_TRUE(Sent());
}

// Runs both tests for each command, four in all. The returned word ends the test's name, as in
// SentAnywayWithForce/Set, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(SetAndApply, DuplicateAddressTest,
                         ::testing::Values(Command::Set, Command::Apply), [](const auto& tested) {
                           return tested.param == Command::Set ? "Set" : "Apply";
                         });

}  // namespace
}  // namespace netlaro::cli
