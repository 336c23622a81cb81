/*
 * Runs the plan command from its argument list to its exit code, its notes and its CSV, on a fake
 * platform. Device replies are loaded into the sockets before a run; the search reads them, and
 * the devices found get addresses from the --ips range. The base fixture serves the tests of the
 * output file, and the derived one adds a second interface and hosts that answer ARP, so that
 * probing can be followed call by call. Sockets, search state and streams belong to the fixture,
 * so a test that searches twice must renew them in between.
 */
#include "cli/apply/plan_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/fake_cli_platform.h"
#include "platform/ipv4_address.h"
#include "support/temp_path.h"

namespace netlaro::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string Reply(const std::string& mac, const std::string& ip) {
  return R"({"Function":"GetNetworkInfo","Result":"Success","Return":{"Model":"CX-100",)"
         R"("DeviceName":"CAM","MAC":")" +
         mac + R"(","DHCP":"Off","IP":")" + ip + R"(","SUBNET":"255.255.0.0","GATEWAY":""}})";
}

// Opened as binary so that the plan's "\r\n" is compared as written. A missing file reads as empty
// text.
std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class PlanCommandTest : public ::testing::Test, protected testing::FakeCliPlatform {
 protected:
  PlanCommandTest() {
    addresses.rows =
        std::vector<platform::AddressRow>{{2, platform::Ipv4Address::FromOctets(10, 77, 0, 1), 0}};
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "192.168.0.10")}};
  }
  ~PlanCommandTest() override {
    std::error_code ignored;
    // The form with an error code does not throw, which matters in a destructor, and tests that
    // never made the directory pass through here too.
    std::filesystem::remove_all(directory, ignored);
  }

  // Adds a default range and mask unless the test gives --ips; such a test must bring its own
  // --mask. "plan" is put in front last, so it ends up first.
  int Run(std::vector<std::string> arguments) {
    if (std::ranges::find(arguments, "--ips") == arguments.end()) {
      arguments.insert(arguments.begin(),
                       {"--ips", "10.77.0.10-10.77.0.20", "--mask", "255.255.255.0"});
    }
    arguments.insert(arguments.begin(), "plan");
    const ParsedOptions parsed = ParseCliOptions(arguments);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    CliStreams streams{out, err, false, nullptr};
    return RunPlanCommand(*parsed.options, platform, streams, *state);
  }

  std::string directory = testing::UniqueTempPath("plan-output");
  std::unique_ptr<discovery::SearchState> state = std::make_unique<discovery::SearchState>();
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(PlanCommandTest, OutputIsCheckedBeforeTheSearchAndReplacedOnlyWithForce) {
  std::filesystem::create_directories(directory);
  const std::string existing = directory + "/rack.csv";
  std::ofstream(existing) << "keep me";
  struct Case {
    const char* why;
    std::vector<std::string> arguments;
    std::string error;
  };
  // All three are refused before the search, so the loop needs no fresh sockets or state. The
  // directory is refused although --force is given.
  const Case cases[] = {
      {"an existing file", {"--output", existing}, "already exists; add --force to replace it"},
      {"a directory", {"--output", directory, "--force"}, "is a directory"},
      {"a folder that is not there",
       {"--output", directory + "/none/rack.csv"},
       "cannot write the plan to " + directory + "/none/rack.csv: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    err.str("");
    EXPECT_EQ(kExitWrongArguments, Run(c.arguments));
    EXPECT_THAT(err.str(), HasSubstr(c.error));
    EXPECT_THAT(err.str(), HasSubstr("nothing was searched"));
    // No socket was even opened. This holds only as long as the successful run stays below the
    // loop.
    EXPECT_TRUE(sockets.logs.empty());
  }
  EXPECT_EQ("keep me", FileText(existing));
  // The missing folder was not created on the way to the refusal.
  EXPECT_FALSE(std::filesystem::exists(directory + "/none"));

  EXPECT_EQ(kExitSearchCompleted, Run({"--output", existing, "--force"}));
  // One device gets the first address of the default range. Name and gateway stay empty, and the
  // lines end in "\r\n".
  EXPECT_EQ("mac,name,ip,mask,gateway\r\n00:1B:2C:00:00:01,,10.77.0.10,255.255.255.0,\r\n",
            FileText(existing));
}

TEST_F(PlanCommandTest, ANewFileIsOnlyThereOnceThePlanIsWritten) {
  std::filesystem::create_directories(directory);
  const std::string path = directory + "/new.csv";
  sockets.preloaded = {{}};  // no device answers: no plan, no file
  EXPECT_EQ(kExitNoDeviceMatches, Run({"--output", path}));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The PC is 10.77.0.1/24 on eth0 and 10.78.0.1/24 on eth1; devices answer
// on both. A host at 10.77.0.12 answers ARP.
class PlanProbeTest : public PlanCommandTest {
 protected:
  // The base constructor has run by now, so its single interface and reply are replaced here.
  // Indexes 2 and 3 must be the same in both address lists, as they tie an address to its
  // interface name.
  PlanProbeTest() {
    addresses.rows =
        std::vector<platform::AddressRow>{{2, platform::Ipv4Address::FromOctets(10, 77, 0, 1), 0},
                                          {3, platform::Ipv4Address::FromOctets(10, 78, 0, 1), 0}};
    diagnostics.addresses = {testing::UpInterfaceAddress(2, "eth0", 10, 77, 0, 1, 24),
                             testing::UpInterfaceAddress(3, "eth1", 10, 78, 0, 1, 24)};
    neighbours.hosts[platform::Ipv4Address::FromOctets(10, 77, 0, 12)] = {0x02, 0, 0, 0, 0, 0x12};
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.0.50")},
                         {Reply("00-1B-2C-00-00-02", "10.78.0.50")}};
  }

  std::vector<std::string> PlannedAddresses() const {
    std::vector<std::string> ips;
    std::istringstream text(out.str());
    std::string line;
    std::getline(text, line);  // the header
    while (std::getline(text, line)) {
      const std::size_t ip = line.find(',', line.find(',') + 1) + 1;
      ips.push_back(line.substr(ip, line.find(',', ip) - ip));
    }
    return ips;
  }
};

TEST_F(PlanProbeTest, AnAddressAnotherHostAnswersAtIsSkippedNamingItsMac) {
  // Asked for ahead, but never passed over: no note of it.
  neighbours.hosts[platform::Ipv4Address::FromOctets(10, 77, 0, 14)] = {0x02, 0, 0, 0, 0, 0x14};
  EXPECT_EQ(kExitSearchCompleted,
            Run({"--ips", "10.77.0.11-10.77.0.20", "--mask", "255.255.255.0"}));
  // Two devices need two addresses: .11 is free, .12 answers and is passed over, .13 is free.
  EXPECT_EQ((std::vector<std::string>{"10.77.0.11", "10.77.0.13"}), PlannedAddresses());
  EXPECT_THAT(err.str(), HasSubstr("netlaro-cli: note: skipped: 10.77.0.12 answers ARP from "
                                   "02:00:00:00:00:12: another host uses it\n"));
  EXPECT_THAT(err.str(), Not(HasSubstr("10.77.0.14")));
  // One round of probes: the planned addresses and as many after them, on eth0.
  ASSERT_EQ(1u, neighbours.calls.size());
  // Two devices and as many addresses ahead make four targets, .11 to .14. The ASSERT on the
  // number of calls must come first, since calls[0] is read here.
  ASSERT_EQ(4u, neighbours.calls[0].size());
  EXPECT_EQ(2u, neighbours.calls[0][0].ifIndex);
  EXPECT_EQ(platform::Ipv4Address::FromOctets(10, 77, 0, 1), neighbours.calls[0][0].source);
  // The device that answered on eth1 leaves its network: said, with one line of advice.
  EXPECT_THAT(err.str(), HasSubstr("00:1B:2C:00:00:02 at 10.77.0.13 will be off-subnet (eth1)\n"));
  EXPECT_THAT(err.str(), HasSubstr("note: off-subnet after the change"));
}

TEST_F(PlanProbeTest, ItsNotesOfMarksAreJapaneseUnderLangJa) {
  EXPECT_EQ(kExitSearchCompleted,
            Run({"--ips", "10.77.0.11-10.77.0.20", "--mask", "255.255.255.0", "--lang", "ja"}));
  EXPECT_THAT(err.str(),
              HasSubstr("00:1B:2C:00:00:02 は 10.77.0.13 で サブネット外 (eth1) になります\n"));
  EXPECT_THAT(err.str(), HasSubstr("注意: 変更後サブネット外: "));
  EXPECT_THAT(err.str(), Not(HasSubstr("off-subnet")));
  // The plan itself is for apply: no words in it but the values.
  EXPECT_EQ((std::vector<std::string>{"10.77.0.11", "10.77.0.13"}), PlannedAddresses());
}

TEST_F(PlanProbeTest, ManyLiveHostsTakeMoreRoundsAndAFullRangeIsTooSmall) {
  // Hosts take .11 to .16. The first round of four, .11 to .14, finds nothing free; the second,
  // .15 to .18, yields .17 and .18, hence two calls.
  for (std::uint8_t last = 11; last <= 16; ++last) {
    neighbours.hosts[platform::Ipv4Address::FromOctets(10, 77, 0, last)] = {0x02, 0, 0, 0, 0, last};
  }
  EXPECT_EQ(kExitSearchCompleted,
            Run({"--ips", "10.77.0.11-10.77.0.30", "--mask", "255.255.255.0"}));
  EXPECT_EQ((std::vector<std::string>{"10.77.0.17", "10.77.0.18"}), PlannedAddresses());
  EXPECT_EQ(2u, neighbours.calls.size());

  out.str("");
  err.str("");
  state = std::make_unique<discovery::SearchState>();
  // Clears the logs and the replies already used, and with them the clock, which has to be set
  // again.
  sockets = {};
  sockets.clock = &clock;
  sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.0.50")},
                       {Reply("00-1B-2C-00-00-02", "10.78.0.50")}};
  EXPECT_EQ(kExitWrongArguments,
            Run({"--ips", "10.77.0.11-10.77.0.17", "--mask", "255.255.255.0"}));
  EXPECT_THAT(err.str(), HasSubstr("has room for 1 of the 2 devices"));
  EXPECT_THAT(err.str(), HasSubstr("skipped: 10.77.0.16 answers ARP"));
}

TEST_F(PlanProbeTest, WhatCannotBeProbedIsSaidOnce) {
  struct Case {
    const char* why;
    std::vector<std::string> arguments;
    bool cannotAsk;
    std::string note;
  };
  const Case cases[] = {
      {"a network this PC is not on",
       {"--ips", "10.79.0.11-10.79.0.20", "--mask", "255.255.255.0"},
       false,
       "note: 10.79.0.11 and 10.79.0.12 could not be probed by ARP: this PC has no address in "
       "that network"},
      {"no permission",
       {"--ips", "10.77.0.11-10.77.0.20", "--mask", "255.255.255.0"},
       true,
       "note: 10.77.0.11 and 10.77.0.12 could not be probed by ARP: the system refused to ask"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    out.str("");
    err.str("");
    state = std::make_unique<discovery::SearchState>();
    sockets = {};
    sockets.clock = &clock;
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.0.50")},
                         {Reply("00-1B-2C-00-00-02", "10.78.0.50")}};
    // Set in both cases, so the refusal cannot carry over from one to the other.
    neighbours.cannotAsk = c.cannotAsk;
    // An address that cannot be probed is still handed out: the plan succeeds and the note alone
    // tells of it.
    EXPECT_EQ(kExitSearchCompleted, Run(c.arguments));
    EXPECT_THAT(err.str(), HasSubstr(c.note));
    const std::string said = err.str();
    EXPECT_EQ(said.find("could not be probed"), said.rfind("could not be probed"));
  }
}

TEST_F(PlanProbeTest, ALargePlanIsAskedForInRoundsTheKernelsTableHolds) {
  diagnostics.addresses = {testing::UpInterfaceAddress(2, "eth0", 10, 77, 0, 1, 16)};
  std::deque<std::string> replies;
  for (int i = 0; i < 600; ++i) {
    // 17 characters and the terminating null. The last two bytes carry the counter: 599 is 2 * 256
    // + 87 and gives "00-1B-2C-08-02-57", so no two devices share a MAC.
    char mac[18];
    std::snprintf(mac, sizeof mac, "00-1B-2C-08-%02X-%02X", i >> 8, i & 0xFF);
    replies.push_back(Reply(mac, "192.168.0.10"));
  }
  sockets.preloaded = {replies, {}};
  // Made with the command line's capacity, which must hold all 600 devices for the count below to
  // be right.
  state = std::make_unique<discovery::SearchState>(discovery::kCommandLineDeviceCapacity);
  EXPECT_EQ(kExitSearchCompleted, Run({"--ips", "10.77.1.1-10.77.9.255", "--mask", "255.255.0.0"}));
  EXPECT_EQ(600u, PlannedAddresses().size());
  std::set<platform::Ipv4Address> asked;
  for (const std::vector<platform::ProbeTarget>& call : neighbours.calls) {
    EXPECT_LE(call.size(), 512u);
    for (const platform::ProbeTarget& target : call) {
      asked.insert(target.address);
    }
  }
  // 600 addresses do not fit in one call of at most 512, while two calls reach up to 1024.
  EXPECT_EQ(2u, neighbours.calls.size());
  // Every address handed out was asked for.
  for (const std::string& ip : PlannedAddresses()) {
    EXPECT_TRUE(asked.contains(platform::ParseDottedIpv4(ip).value())) << ip;
  }
}

}  // namespace
}  // namespace netlaro::cli
