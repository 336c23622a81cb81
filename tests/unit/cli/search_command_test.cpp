/*
 * Runs the search command from its argument list to its exit code against a faked platform. A test
 * loads the fake sockets with replies or faults, Run parses the arguments and calls
 * RunSearchCommand, and the checks then read the device list from out, the notes and progress from
 * err, and the sent requests from the socket logs. Tests that run the command more than once must
 * renew the sockets, their clock pointer and the search state, and clear the streams they read
 * again.
 */
#include "cli/search/search_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/output/listed_device_marks.h"
#include "fakes/fake_cli_platform.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {
namespace {

using platform::SocketStatus;
using ::testing::HasSubstr;
using ::testing::Not;

std::string Reply(const std::string& mac, const std::string& ip) {
  return R"({"Function":"GetNetworkInfo","Result":"Success","Return":{"Model":"CX-100",)"
         R"("DeviceName":"CAM","MAC":")" +
         mac + R"(","DHCP":"Off","IP":")" + ip +
         R"(","SUBNET":"255.255.0.0","GATEWAY":"10.77.0.254"}})";
}

// One command-line run against fakes: two interfaces unless a test changes them.
class SearchCommandTest : public ::testing::Test, protected testing::FakeCliPlatform {
 protected:
  SearchCommandTest() {
    addresses.rows =
        std::vector<platform::AddressRow>{{2, platform::Ipv4Address::FromOctets(10, 77, 0, 1), 0},
                                          {3, platform::Ipv4Address::FromOctets(10, 78, 0, 1), 0}};
  }

  // The subcommand name is put in front here, so tests pass just what follows it. The terminal
  // flag stands for an interactive session and is off by default.
  int Run(std::vector<std::string> arguments, bool terminal = false) {
    arguments.insert(arguments.begin(), "search");
    const ParsedOptions parsed = ParseCliOptions(arguments);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    CliStreams streams{out, err, terminal};
    return RunSearchCommand(*parsed.options, platform, streams, *state);
  }

  // Counts the ReadyToDiscovery message as well as the GetNetworkInfo requests, so a full run with
  // three requests gives 4. at() throws if no socket was created.
  std::size_t RequestsSentOnFirstInterface() const { return sockets.logs.at(0)->sent.size(); }

  // Held by pointer so that a test can put a fresh state in place between two runs.
  std::unique_ptr<discovery::SearchState> state = std::make_unique<discovery::SearchState>();
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(SearchCommandTest, PrintsTheFoundDevicesOnceSortedAsAsked) {
  // One inner list per interface. The text that is not a reply must leave no trace in the list or,
  // without --verbose, on err.
  sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.1.9"), "not a reply"},
                       {Reply("00-1B-2C-00-00-02", "10.77.1.10")}};
  // Addresses sort by value: descending puts .10 before .9, where a comparison as text would put
  // .9 first.
  EXPECT_EQ(kExitSearchCompleted, Run({"--format", "csv", "--sort", "ip:desc"}));
  EXPECT_EQ(
      "number,model,name,mac,dhcp,ip,mask,gateway,notes\r\n"
      "001,CX-100,CAM,00:1B:2C:00:00:02,Off,10.77.1.10,255.255.0.0,10.77.0.254,\r\n"
      "002,CX-100,CAM,00:1B:2C:00:00:01,Off,10.77.1.9,255.255.0.0,10.77.0.254,\r\n",
      out.str());
  // Not a terminal: no progress, no status, no diagnostics.
  EXPECT_EQ("", err.str());
  EXPECT_EQ(4u, RequestsSentOnFirstInterface());
}

TEST_F(SearchCommandTest, MarksTheDevicesAndAdvisesOncePerKindOfMark) {
  diagnostics.addresses = {testing::UpInterfaceAddress(2, "eth0", 10, 77, 0, 1, 24),
                           testing::UpInterfaceAddress(3, "eth1", 10, 78, 0, 1, 16)};
  // Heard on eth0 (10.77.0.0/24) and eth1 (10.78.0.0/16).
  sockets.preloaded = {
      {Reply("00-1B-2C-00-00-01", "10.77.1.9"), Reply("00-1B-2C-00-00-02", "10.77.1.10")},
      {Reply("00-1B-2C-00-00-03", "10.78.5.5"), Reply("00-1B-2C-00-00-04", "10.78.0.1")}};
  EXPECT_EQ(kExitSearchCompleted, Run({"--format", "csv", "--sort", "mac"}));
  EXPECT_THAT(out.str(), HasSubstr(",10.77.0.254,off-subnet\r\n"));
  EXPECT_THAT(out.str(), HasSubstr("10.78.5.5,255.255.0.0,10.77.0.254,\r\n"));
  // This device answers from the address that eth1 itself has.
  EXPECT_THAT(out.str(), HasSubstr("10.78.0.1,255.255.0.0,10.77.0.254,host-ip\r\n"));
  // One line per kind, however many devices carry it.
  EXPECT_EQ("netlaro-cli: note: " + MarkAdvice(devicelist::DeviceMark::HostIp) + "\n" +
                "netlaro-cli: note: " + MarkAdvice(devicelist::DeviceMark::OffSubnet) + "\n",
            err.str());
}

// Under --lang ja the table's Notes and the advice lead with the marks' Japanese
// words; the CSV and the JSON keep the codes.
TEST_F(SearchCommandTest, MarksInTheUsersLanguageCodesForMachines) {
  struct Case {
    const char* format;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  };
  // The table words are matched with the line end, since Notes is the last column. The absent
  // lists check the opposite form, so a format that printed both would fail.
  const Case cases[] = {
      {"table", {"  サブネット外\n", "  PCのIP\n"}, {"off-subnet", "host-ip"}},
      {"csv", {",off-subnet\r\n", ",host-ip\r\n"}, {"サブネット外", "PCのIP"}},
      {"json", {"\"off-subnet\"", "\"host-ip\""}, {"サブネット外", "PCのIP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    diagnostics.addresses = {testing::UpInterfaceAddress(2, "eth0", 10, 77, 0, 1, 24),
                             testing::UpInterfaceAddress(3, "eth1", 10, 78, 0, 1, 16)};
    // The assignment clears the replies and logs of the previous format, and the clock pointer
    // along with them, so it has to be set again before the next run.
    sockets = {};
    sockets.clock = &clock;
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.1.9")},
                         {Reply("00-1B-2C-00-00-04", "10.78.0.1")}};
    state = std::make_unique<discovery::SearchState>();
    out.str("");
    err.str("");
    EXPECT_EQ(kExitSearchCompleted, Run({"--format", c.format, "--lang", "ja"}));
    for (const std::string& word : c.shown) {
      EXPECT_THAT(out.str(), HasSubstr(word));
    }
    for (const std::string& word : c.absent) {
      EXPECT_THAT(out.str(), Not(HasSubstr(word)));
    }
    // The advice on err follows the language in all three formats, even where the list itself
    // keeps the codes.
    EXPECT_THAT(err.str(), HasSubstr("netlaro-cli: 注意: PCのIP: "));
    EXPECT_THAT(err.str(), HasSubstr("netlaro-cli: 注意: サブネット外: "));
  }
}

TEST_F(SearchCommandTest, ProgressAndStatusGoToATerminal) {
  sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.1.9")}};
  EXPECT_EQ(kExitSearchCompleted, Run({}, /*terminal=*/true));
  // The GetNetworkInfo requests are counted, not the ReadyToDiscovery before them.
  EXPECT_THAT(err.str(), HasSubstr("Searching: 0 of 3 GetNetworkInfo requests sent"));
  EXPECT_THAT(err.str(), HasSubstr("3 of 3 GetNetworkInfo requests sent, 1 devices so far"));
  // A full run sends 4 messages on an interface, so this fails if the ReadyToDiscovery message
  // slips into the count.
  EXPECT_THAT(err.str(), Not(HasSubstr("4 of")));
  EXPECT_THAT(err.str(), HasSubstr("Detected 1 device.\n"));
  EXPECT_THAT(out.str(), HasSubstr("001  CX-100"));
}

TEST_F(SearchCommandTest, DiagnosticsOnlyWithVerbose) {
  // Valid JSON, but Function is a number where a string belongs. Counting from 0, that number
  // stands at offset 12, which is the position in the messages below.
  sockets.preloaded = {{"{\"Function\":1}"}, {"{\"Function\":1}"}};
  sockets.sender = platform::Ipv4Address::FromOctets(10, 77, 1, 31);
  EXPECT_EQ(kExitSearchCompleted, Run({"--verbose"}));
  // Each line says which interface received the datagram and who sent it.
  EXPECT_THAT(err.str(), HasSubstr("[on 10.77.0.1 from 10.77.1.31] Parse Error (at 12)\n"));
  EXPECT_THAT(err.str(), HasSubstr("[on 10.78.0.1 from 10.77.1.31] Parse Error (at 12)\n"));
  // Diagnostics go to err alone, so out stays usable as a list.
  EXPECT_THAT(out.str(), Not(HasSubstr("Parse")));
  out.str("");
  err.str("");
  // The same kind of datagram is sent again, this time without --verbose, and needs new sockets
  // and a new state.
  sockets = testing::FakeUdpSocketFactory{};
  sockets.clock = &clock;
  sockets.preloaded = {{"{\"Function\":1}"}};
  state = std::make_unique<discovery::SearchState>();
  EXPECT_EQ(kExitSearchCompleted, Run({}));
  EXPECT_THAT(err.str(), Not(HasSubstr("Parse")));
}

// tool.ini holds SEARCH_TIMES=5 in every case: a flag wins over it, within the
// same bounds, and without a flag it holds.
TEST_F(SearchCommandTest, FlagsOverrideToolIniWithinTheSameBounds) {
  struct Case {
    std::vector<std::string> arguments;
    std::size_t requests;  // on the first interface: the times plus ReadyToDiscovery
    std::vector<std::string> advice;
  };
  // The count is the times in force plus one: 5 from the file gives 6, --times 2 gives 3, and
  // --times 0 is raised to 1 and gives 2. A value out of bounds is corrected with a note, and the
  // search still runs to completion.
  const Case cases[] = {
      {{}, 6, {}},
      {{"--times", "2"}, 3, {}},
      {{"--times", "0", "--interval", "500"},
       2,
       {"--times 0 is outside 1 to 99; using 1",
        "--interval 500 is outside 1000 to 60000; using 1000"}},
      {{"--times", "0", "--lang", "ja"}, 2, {"--times 0 は 1 から 99 の範囲外です。1 を使います"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    sockets = testing::FakeUdpSocketFactory{};
    sockets.clock = &clock;
    state = std::make_unique<discovery::SearchState>();
    err.str("");
    settingsFile.existingPath = "/opt/netlaro/tool.ini";
    settingsFile.values[{"CONFIG", "SEARCH_TIMES"}] = "5";
    EXPECT_EQ(kExitSearchCompleted, Run(c.arguments));
    EXPECT_EQ(c.requests, RequestsSentOnFirstInterface());
    for (const std::string& advice : c.advice) {
      EXPECT_THAT(err.str(), HasSubstr(advice));
    }
    // Values within the bounds must bring no note about a correction.
    if (c.advice.empty()) {
      EXPECT_THAT(err.str(), Not(HasSubstr("outside")));
    }
  }
}

TEST_F(SearchCommandTest, CannotSearchWhenNoInterfaceCanBindPort80) {
  diagnostics.addresses = {testing::UpInterfaceAddress(2, "eth0", 10, 77, 0, 1, 24),
                           testing::UpInterfaceAddress(3, "eth1", 10, 78, 0, 1, 24)};
  const std::pair<SocketStatus, std::vector<const char*>> cases[] = {
      {SocketStatus::PermissionDenied, {"binding port 80 needs root or CAP_NET_BIND_SERVICE"}},
      // Each interface is named with the holders that clash with its own address.
      {SocketStatus::AddressInUse,
       {"port 80 is taken on eth0 10.77.0.1 by netd (process 7)\n",
        "port 80 is taken on eth1 10.78.0.1 by netd (process 7), python3 (process 4242)\n"}},
  };
  diagnostics.portHolders = {{.address = {}, .processId = 7, .program = "netd"},
                             {.address = platform::Ipv4Address::FromOctets(10, 78, 0, 1),
                              .processId = 4242,
                              .program = "python3"},
                             {.address = platform::Ipv4Address::FromOctets(10, 79, 0, 1),
                              .processId = 9,
                              .program = "other"}};
  for (const auto& [status, messages] : cases) {
    SCOPED_TRACE(messages[0]);
    sockets = testing::FakeUdpSocketFactory{};
    sockets.clock = &clock;
    // Applies to the sockets of both interfaces, unlike faultsOf, which picks one by index.
    sockets.faults.bind = status;
    out.str("");
    err.str("");
    EXPECT_EQ(kExitCannotSearch, Run({}));
    for (const char* message : messages) {
      EXPECT_THAT(err.str(), HasSubstr(message));
    }
    EXPECT_THAT(err.str(), Not(HasSubstr("other")));
    EXPECT_EQ("", out.str());
    // Nothing may be sent when no interface could bind, and the sockets that were created must
    // still be closed.
    EXPECT_EQ(0u, RequestsSentOnFirstInterface());
    EXPECT_TRUE(sockets.logs.at(0)->closed);
    EXPECT_TRUE(sockets.logs.at(1)->closed);
  }
}

TEST_F(SearchCommandTest, SearchesOnWhereOnlyOneInterfacesPortIsTaken) {
  diagnostics.addresses = {testing::UpInterfaceAddress(2, "eth0", 10, 77, 0, 1, 24),
                           testing::UpInterfaceAddress(3, "eth1", 10, 78, 0, 1, 24)};
  // Where the system would not say which process it is.
  diagnostics.portHolders = {
      {.address = platform::Ipv4Address::FromOctets(10, 78, 0, 1), .processId = {}, .program = ""}};
  // Index 1 is eth1. The search goes on over eth0, so the result is a warning and a completed
  // search, not a failure.
  sockets.faultsOf[1].bind = SocketStatus::AddressInUse;
  sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.1.9")}};
  EXPECT_EQ(kExitSearchCompleted, Run({"--format", "csv", "--lang", "ja"}));
  EXPECT_THAT(out.str(), HasSubstr("00:1B:2C:00:00:01"));
  // Only the first line of err is compared, since other notes may follow it. The holder has
  // neither process id nor name, so the message falls back to a general phrase. If err held no
  // line end, npos + 1 would wrap to 0 and the empty result would fail the comparison.
  EXPECT_EQ(
      "netlaro-cli: 警告: eth1 10.78.0.1 のポート 80 は 他のプログラム が使用中です。"
      "そのアドレスへの応答を受け取れないことがあります\n",
      err.str().substr(0, err.str().find('\n') + 1));
  EXPECT_EQ(4u, RequestsSentOnFirstInterface());
}

TEST_F(SearchCommandTest, FailedSocketCreationStopsTheSearch) {
  // The first socket has already been created when the failure comes, so it must be closed again.
  // Its empty log also shows that sending does not start before the sockets are ready.
  sockets.failCreationAt = 1;
  EXPECT_EQ(kExitCannotSearch, Run({}));
  EXPECT_THAT(err.str(), HasSubstr("Can not allowed WinSock Version."));
  EXPECT_TRUE(sockets.logs.at(0)->closed);
  EXPECT_EQ(0u, RequestsSentOnFirstInterface());
}

TEST_F(SearchCommandTest, InterruptedSearchStillPrintsWhatItFound) {
  sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.1.9")}};
  // The fake clock calls this when the command sleeps, which lets the test interrupt the search
  // from inside a single thread. After 1500 it cancels at each sleep, so repeated cancelling must
  // do no harm.
  clock.onSleep = [this] {
    if (clock.Current() > 1500) {
      discovery::CancelSearch(*state);
    }
  };
  EXPECT_EQ(kExitInterrupted, Run({"--format", "json"}));
  EXPECT_THAT(out.str(), HasSubstr("\"ip\": \"10.77.1.9\""));
  EXPECT_THAT(err.str(), HasSubstr("interrupted: the list is incomplete\n"));
  // ReadyToDiscovery and one GetNetworkInfo request went out before the cancel; a run to the end
  // would have sent 4 messages.
  EXPECT_EQ(2u, RequestsSentOnFirstInterface());
}

}  // namespace
}  // namespace netlaro::cli
