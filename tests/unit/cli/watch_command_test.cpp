/*
 * Runs RunWatchCommand over several rounds against a fake platform and checks the events it writes
 * as devices and interfaces come, change and go. Replies are scripted per socket in opening order,
 * so the layout of sockets.preloaded must follow the number of interfaces in each round. The
 * command takes its timestamps from a callback given by Run, and the tests hook into it through
 * onStamp to change the address table or cancel the search while a round is being written.
 */
#include "cli/watch/watch_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "cli/output/json_output.h"
#include "fakes/fake_cli_platform.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {
namespace {

using ::testing::ElementsAre;

std::string Reply(const std::string& mac, const std::string& ip) {
  return R"({"Function":"GetNetworkInfo","Result":"Success","Return":{"Model":"CX-100",)"
         R"("DeviceName":"CAM","MAC":")" +
         mac + R"(","DHCP":"Off","IP":")" + ip +
         R"(","SUBNET":"255.255.0.0","GATEWAY":"10.77.0.254"}})";
}

// Each line as "ROUND EVENT MAC", or "ROUND EVENT NAME ADDRESS" for an interface.
std::vector<std::string> Said(const std::vector<Json>& lines) {
  std::vector<std::string> said;
  for (const Json& line : lines) {
    // An event is about either an interface or a device, and the key that is present decides
    // which. Interface lines have no device to read a MAC from.
    const std::string what = line.contains("interface")
                                 ? line["interface"]["name"].get<std::string>() + " " +
                                       line["interface"]["address"].get<std::string>()
                                 : line["device"]["mac"].get<std::string>();
    said.push_back(std::to_string(line["round"].get<int>()) + " " +
                   line["event"].get<std::string>() + " " + what);
  }
  return said;
}

class WatchCommandTest : public ::testing::Test, protected testing::FakeCliPlatform {
 protected:
  // eth2 is known here but has no row in the address table, so it is not searched at first. A test
  // brings it up by adding the row, and its name is then already there to be found.
  WatchCommandTest() {
    addresses.rows =
        std::vector<platform::AddressRow>{{2, platform::Ipv4Address::FromOctets(10, 77, 0, 1), 0},
                                          {3, platform::Ipv4Address::FromOctets(10, 78, 0, 1), 0}};
    diagnostics.addresses = {testing::UpInterfaceAddress(2, "eth0", 10, 77, 0, 1, 24),
                             testing::UpInterfaceAddress(3, "eth1", 10, 78, 0, 1, 24),
                             testing::UpInterfaceAddress(4, "eth2", 10, 79, 0, 1, 24)};
  }

  int Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "watch");
    const ParsedOptions parsed = ParseCliOptions(arguments);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    CliStreams streams{out, err, false};
    // The hook runs before the time is read. The time is the fake clock's milliseconds counted
    // from the epoch, so expected stamps are exact and fall in 1970.
    return RunWatchCommand(*parsed.options, platform, streams, *state, [this] {
      ++stamps;
      if (onStamp) {
        onStamp();
      }
      return std::chrono::system_clock::time_point{std::chrono::milliseconds(clock.Current())};
    });
  }

  // Works only for runs with --format jsonl, where each output line is a JSON value of its own.
  std::vector<Json> Lines() const {
    std::vector<Json> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) {
      lines.push_back(Json::parse(line));
    }
    return lines;
  }

  std::unique_ptr<discovery::SearchState> state = std::make_unique<discovery::SearchState>();
  std::ostringstream out;
  std::ostringstream err;
  int stamps = 0;
  std::function<void()> onStamp;
};

TEST_F(WatchCommandTest, RoundsOnTheScheduleWithTheInterfacesOfTheirTime) {
  const std::string a = "00-1B-2C-00-00-0A";
  const std::string b = "00-1B-2C-00-00-0B";
  // Sockets 0 and 1 belong to round 1, 2 to 4 to round 2 and 5 to 7 to round 3. In round 3 device
  // B is heard on the second socket instead of the third with the same address, and that alone
  // gives no event.
  sockets.preloaded = {
      {Reply(a, "10.77.1.1")},
      {},  // round 1: two interfaces
      {Reply(a, "10.77.1.2")},
      {},
      {Reply(b, "10.79.1.1")},  // round 2: a third came
      {},
      {Reply(b, "10.79.1.1")},
      {},  // round 3
  };
  // While round 1's event is written, a card comes up.
  onStamp = [this] {
    // The hook can run for each event, so the size check makes sure that the row is added once.
    // Round 1 has already searched by then, and round 2 is the first to see the card.
    if (addresses.rows->size() == 2) {
      addresses.rows->push_back({4, platform::Ipv4Address::FromOctets(10, 79, 0, 1), 0});
    }
  };
  EXPECT_EQ(kExitSearchCompleted,
            Run({"--rounds", "3", "--every", "10", "--gone-after", "1", "--format", "jsonl"}));
  EXPECT_EQ(8u, sockets.logs.size());  // 2, then 3 and 3 endpoints

  const std::vector<Json> lines = Lines();
  EXPECT_THAT(Said(lines),
              ElementsAre("1 appeared 00:1B:2C:00:00:0A", "2 interface-up eth2 10.79.0.1",
                          "2 changed 00:1B:2C:00:00:0A", "2 appeared 00:1B:2C:00:00:0B",
                          "3 gone 00:1B:2C:00:00:0A"));
  // Only the value that changed is listed, with its old content.
  EXPECT_EQ(Json({{"ip", "10.77.1.1"}}), lines[2]["before"]);
  EXPECT_FALSE(lines[1].contains("device"));
  // Each round starts 10 s after the one before; the searches take the same time.
  EXPECT_EQ("1970-01-01T00:00:04.014Z", lines[0]["time"]);
  EXPECT_EQ("1970-01-01T00:00:14.014Z", lines[2]["time"]);
  EXPECT_EQ("1970-01-01T00:00:24.014Z", lines[4]["time"]);
}

TEST_F(WatchCommandTest, AnInterfaceThatGoesIsSaidBeforeTheDevicesItTookWithIt) {
  sockets.preloaded = {
      {Reply("00-1B-2C-00-00-0A", "10.77.1.1")},
      {Reply("00-1B-2C-00-00-0B", "10.78.1.1")},  // round 1: two interfaces
      {Reply("00-1B-2C-00-00-0A", "10.77.1.1")},  // round 2: the second is gone
  };
  onStamp = [this] {
    // Removes the second interface once, after round 1 has heard both devices; later calls find
    // one row and leave it.
    if (addresses.rows->size() == 2) {
      addresses.rows->pop_back();
    }
  };
  // Without --format the output is the table, and with --gone-after 1 a single missed round is
  // enough for a device to be gone.
  EXPECT_EQ(kExitSearchCompleted, Run({"--rounds", "2", "--gone-after", "1"}));
  std::istringstream table(out.str());
  std::vector<std::string> rows;
  for (std::string row; std::getline(table, row);) {
    rows.push_back(row);
  }
  // A header, then each line's columns where the header's are, in local time.
  ASSERT_EQ(5u, rows.size()) << out.str();
  EXPECT_EQ(0u, rows[0].find("Time  "));
  const std::size_t eventColumn = rows[0].find("Event");
  const std::size_t macColumn = rows[0].find("MAC Address");
  EXPECT_EQ(eventColumn, rows[1].find("appeared"));
  EXPECT_EQ(macColumn, rows[1].find("00:1B:2C:00:00:0A"));
  EXPECT_EQ(eventColumn, rows[3].find("interface-down"));
  // An interface has no MAC, so its name and address start in that column instead.
  EXPECT_EQ(macColumn, rows[3].find("eth1  10.78.0.1"));
  EXPECT_EQ(eventColumn, rows[4].find("gone"));
  EXPECT_EQ(macColumn, rows[4].find("00:1B:2C:00:00:0B"));
}

TEST_F(WatchCommandTest, NoRoundThatCanSearchIsExitOne) {
  // The first socket cannot be created and there is only one round, so the watch has nothing to
  // report.
  sockets.failCreationAt = 0;
  EXPECT_EQ(kExitCannotSearch, Run({"--rounds", "1"}));
  EXPECT_EQ("", out.str());
}

TEST_F(WatchCommandTest, AnInterruptBetweenRoundsEndsTheWatchAt130) {
  sockets.preloaded = {{Reply("00-1B-2C-00-00-0A", "10.77.1.1")}};
  // Cancels while round 1's event is being stamped, when its search is already done. No --rounds
  // is given, so the interrupt is what ends this run.
  onStamp = [this] { discovery::CancelSearch(*state); };
  EXPECT_EQ(kExitInterrupted, Run({"--every", "5", "--format", "jsonl"}));
  ASSERT_EQ(1u, Lines().size());  // what was found is written
  EXPECT_EQ("appeared", Lines()[0]["event"]);
}

}  // namespace
}  // namespace netlaro::cli
