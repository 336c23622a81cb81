/*
 * Drives RunSetCommand through the option parser against a fake platform, and judges it by exit
 * code, text on the two streams and bytes logged on fake sockets. A test scripts
 * sockets.preloaded, one entry per socket in the order they are opened, then calls Run, which
 * hands the fixture's streams, search state and interrupt to the command. With two interfaces in
 * the address table the exchange comes third, and that is the socket SentRequest reads. Before a
 * further search in the same test, the socket logs and the SearchState must be renewed, or the
 * earlier run shows through.
 */
#include "cli/set/set_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <sstream>
#include <string>

#include "fakes/fake_cli_platform.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string Reply(const std::string& mac, const std::string& ip,
                  const std::string& model = "CX-100") {
  return R"({"Function":"GetNetworkInfo","Result":"Success","Return":{"Model":")" + model +
         R"(","DeviceName":"CAM","MAC":")" + mac + R"(","DHCP":"On","IP":")" + ip +
         R"(","SUBNET":"255.255.0.0","GATEWAY":"10.77.0.254"}})";
}

// An empty result would still be an answer. A silent device is therefore made by queueing nothing
// on the exchange's socket, not by calling this with an empty string.
std::string SetAnswer(const std::string& result) {
  return R"({"Function":"SetNetworkInfo","Result":")" + result + R"(","Return":{}})";
}

// Two interfaces: the search opens sockets 0 and 1, the exchange socket 2 on the first.
class SetCommandTest : public ::testing::Test, protected testing::FakeCliPlatform {
 protected:
  SetCommandTest() {
    addresses.rows =
        std::vector<platform::AddressRow>{{2, platform::Ipv4Address::FromOctets(10, 77, 0, 1), 0},
                                          {3, platform::Ipv4Address::FromOctets(10, 78, 0, 1), 0}};
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.1.9")},
                         {Reply("00-1B-2C-00-00-02", "10.77.1.10")},
                         {SetAnswer("Success")}};
  }

  // Takes its own copy of the arguments, so a caller can run the same list twice. The answers
  // stream is passed only when terminal is set; a null pointer there stands for an input where
  // nobody can be asked. The state and interrupt are the fixture's and outlive the call, which
  // lets a test look at them afterwards.
  int Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "set");
    if (!verify) {
      arguments.push_back("--no-verify");
    }
    const ParsedOptions parsed = ParseCliOptions(arguments);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    CliStreams streams{out, err, false, terminal ? &answers : nullptr};
    return RunSetCommand(*parsed.options, platform, streams, *state, interrupt);
  }

  // The request the exchange sent, or empty.
  std::string SentRequest() const {
    // Fewer than three logged sockets means that the command stopped before the exchange, and a
    // third socket without a datagram means that it opened but sent nothing. Both give an empty
    // string, so comparing with "" is the tests' proof that the device was left alone.
    return sockets.logs.size() > 2 && !sockets.logs[2]->sent.empty()
               ? sockets.logs[2]->sent[0].bytes
               : std::string();
  }

  // Held by pointer so that a test can put a new one in place before its next search.
  std::unique_ptr<discovery::SearchState> state = std::make_unique<discovery::SearchState>();
  CommandInterrupt interrupt;
  bool terminal = false;
  bool verify = false;  // the verification has tests of its own
  std::istringstream answers;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(SetCommandTest, ChangesTheDeviceWithThatMac) {
  // The MAC is typed in lower case with colons and must still match the reply's 00-1B-2C-00-00-02.
  EXPECT_EQ(0, Run({"--mac", "00:1b:2c:00:00:02", "--ip", "10.77.1.50", "--mask", "255.255.0.0",
                    "--yes"}));
  // Only the address and mask came from flags. The name and gateway are taken from the device's
  // reply, its DHCP On goes out as Off, and the MAC is sent in the dashed form.
  EXPECT_EQ(R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"CAM","DHCP":"Off",)"
            R"("IP":"10.77.1.50","SUBNET":"255.255.0.0","GATEWAY":"10.77.0.254",)"
            R"("MAC":"00-1B-2C-00-00-02"}})",
            SentRequest());
  // The preview goes where the question would be asked; the result is the output.
  EXPECT_THAT(err.str(), HasSubstr("Setup of the selected device is changed.\n\n"
                                   "\tDevice Name: CAM\n\tDHCP: Off\n\tIP Address: 10.77.1.50\n"
                                   "\tSubnet Mask: 255.255.0.0\n\tDefault Gateway: 10.77.0.254\n"));
  EXPECT_EQ("Successfully Completed.\n", out.str());
  // The phase is still Sending after the command has returned: it is not set back at the end of a
  // run.
  EXPECT_EQ(CommandPhase::Sending, interrupt.phase.load());
}

// The preview shows each value that changes as old -> new, as apply's does,
// under the confirmation and before the question.
TEST_F(SetCommandTest, ThePreviewShowsOldAndNewValues) {
  struct Case {
    std::vector<std::string> flags;
    std::string line;
  };
  // An unchanged value is printed once and a changed one with an arrow, so each case checks both
  // forms. The gateway value none appears as (none). The last case checks that the language
  // changes the labels but not the values or their order.
  const Case cases[] = {
      {{"--ip", "10.77.1.50"},
       "changes: name CAM, ip 10.77.1.10 -> 10.77.1.50, mask 255.255.0.0, gateway 10.77.0.254\n"},
      {{"--name", "CAM9", "--mask", "255.255.255.0", "--gateway", "none"},
       "changes: name CAM -> CAM9, ip 10.77.1.10, mask 255.255.0.0 -> 255.255.255.0, "
       "gateway 10.77.0.254 -> (none)\n"},
      {{"--lang", "ja", "--ip", "10.77.1.50"},
       "変更: 名前 CAM, IP 10.77.1.10 -> 10.77.1.50, マスク 255.255.0.0, "
       "ゲートウェイ 10.77.0.254\n"},
  };
  // The question is asked only with a terminal and without --yes, so the argument list below
  // leaves --yes out.
  terminal = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Replacing the whole factory drops the logs and any replies left from the case before. The
    // new one has no clock until the fixture's is set on the next line.
    sockets = {};
    sockets.clock = &clock;
    // The empty first entry is a silent first interface; the device is heard on the second.
    sockets.preloaded = {{}, {Reply("00-1B-2C-00-00-02", "10.77.1.10")}, {SetAnswer("Success")}};
    state = std::make_unique<discovery::SearchState>();
    err.str("");
    // Reading the previous answer may have left the stream at end of file, and str() replaces the
    // text without resetting that state. Without clear() the next read would fail and the new
    // answer would not be seen.
    answers.clear();
    answers.str("n\n");
    std::vector<std::string> arguments = {"--mac", "00:1B:2C:00:00:02"};
    arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
    // Declining ends in 2, the same code as a refusal. The preview has been written by then, so
    // the text can be checked without changing the device.
    EXPECT_EQ(2, Run(arguments));
    const std::string said = err.str();
    const std::size_t line = said.find(c.line);
    // Stops the test when the line is missing, because the searches below start from its position.
    ASSERT_NE(std::string::npos, line) << said;
    // Under the confirmation's values (each after a tab), in either language.
    EXPECT_LT(said.rfind('\t', line), line);
    // No tab after this point means that the list of confirmed values is complete before the
    // changes line. The check above also fails when there is no tab at all, since rfind then gives
    // npos, which is greater than any position.
    EXPECT_EQ(std::string::npos, said.find('\t', line));
    EXPECT_NE(std::string::npos, said.find(" [y/N] ", line));
    EXPECT_EQ("", SentRequest());
  }
}

using Arp = testing::FakeArpTable;
// These two repeat the second device's reply in binary form, and must change together with it.
const std::array<std::uint8_t, 6> kSecondMac = {0x00, 0x1B, 0x2C, 0x00, 0x00, 0x02};
const platform::Ipv4Address kSecondIp = platform::Ipv4Address::FromOctets(10, 77, 1, 10);

// The search empties both caches; the pin comes only after the confirmation,
// and what it wrote is removed when the exchange ends, whatever its outcome.
TEST_F(SetCommandTest, PinsTheOldAddressOnlyAfterTheConfirmationAndRemovesIt) {
  // One flush for each interface, in address table order. A declined run must end with just these
  // two.
  const std::vector<Arp::Operation> searchFlushes = {Arp::Flush(2), Arp::Flush(3)};
  // Both interfaces are pinned, not only the one the device answered on. On each, the flush comes
  // before the static entry, as a flush after it could take the new entry away. The removals
  // follow once the exchange is over.
  const std::vector<Arp::Operation> pinnedAndRemoved = {Arp::Flush(2),
                                                        Arp::AddStatic(2, kSecondIp, kSecondMac),
                                                        Arp::Flush(3),
                                                        Arp::AddStatic(3, kSecondIp, kSecondMac),
                                                        Arp::Remove(2, kSecondIp),
                                                        Arp::Remove(3, kSecondIp)};
  struct Case {
    const char* why;
    std::string answer;     // typed at the question
    std::string setAnswer;  // empty: the device stays silent
    int exitCode;
    std::vector<Arp::Operation> expected;
  };
  // The full run is eight operations: the search's two flushes, then the six of pinning and
  // removal. Success, failure and silence share this list, which is how the test shows that the
  // cleanup does not depend on the outcome.
  std::vector<Arp::Operation> afterSuccess = searchFlushes;
  afterSuccess.insert(afterSuccess.end(), pinnedAndRemoved.begin(), pinnedAndRemoved.end());
  const Case cases[] = {
      {"declined: nothing pinned", "n\n", "Success", 2, searchFlushes},
      {"succeeded", "y\n", "Success", 0, afterSuccess},
      {"failed", "y\n", "Failure", 1, afterSuccess},
      {"unanswered", "y\n", "", 1, afterSuccess},
  };
  terminal = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    sockets = {};
    sockets.clock = &clock;
    // The exchange entries start empty. An answer is queued on the third below when the case has
    // one; otherwise both stay silent.
    sockets.preloaded = {{}, {Reply("00-1B-2C-00-00-02", "10.77.1.10")}, {}, {}};
    if (!c.setAnswer.empty()) {
      sockets.preloaded[2].push_back(SetAnswer(c.setAnswer));
    }
    state = std::make_unique<discovery::SearchState>();
    // The fake keeps recording across runs, so without this the second case would also see the
    // first one's operations.
    arp.operations.clear();
    answers.clear();
    answers.str(c.answer);
    EXPECT_EQ(c.exitCode, Run({"--mac", "00:1B:2C:00:00:02", "--ip", "10.77.1.50"}));
    // Comparing whole vectors checks order and number too, so an extra flush or a removal too many
    // fails as well.
    EXPECT_EQ(c.expected, arp.operations);
  }
}

// Everything that needs no device is refused before any socket is opened.
TEST_F(SetCommandTest, ValuesThatNeedNoDeviceAreCheckedBeforeTheSearch) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--ip", "0.0.0.0"}, "IP Address is wrong."},
      {{"--ip", "10.77.0.0", "--mask", "255.255.0.0"}, "IP Address / Subnet Mask is wrong."},
      {{"--ip", "10.77.1.5", "--mask", "255.255.0.0", "--gateway", "10.78.0.1"},
       "IP Address / Default Gateway is wrong."},
      {{"--name", "a\"b"}, "Device Name is wrong."},
      {{"--name", ""}, "Device Name is wrong."},
      {{"--mask", "255.255.255.255"}, "Subnet Mask is wrong."},
  };
  for (const auto& [flags, said] : cases) {
    SCOPED_TRACE(said);
    err.str("");
    std::vector<std::string> arguments = {"--mac", "00:1B:2C:00:00:01", "--yes"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    EXPECT_EQ(2, Run(arguments));
    EXPECT_THAT(err.str(), HasSubstr(said));
    // The sockets are not renewed in this loop because no case may open one. A socket opened by
    // one case would also fail the cases after it.
    EXPECT_TRUE(sockets.logs.empty());
  }
}

// What is left out is the device's own: a rename keeps the addresses and the gateway.
TEST_F(SetCommandTest, FlagsLeftOutKeepTheDevicesValues) {
  struct Case {
    std::vector<std::string> flags;
    std::string request;  // the values part of the request
  };
  const Case cases[] = {
      {{"--name", "CAM9"},
       R"("DeviceName":"CAM9","DHCP":"Off","IP":"10.77.1.10","SUBNET":"255.255.0.0",)"
       R"("GATEWAY":"10.77.0.254")"},
      {{"--gateway", "none"},
       R"("DeviceName":"CAM","DHCP":"Off","IP":"10.77.1.10","SUBNET":"255.255.0.0",)"
       R"("GATEWAY":"255.255.255.255")"},
      {{"--ip", "10.77.2.3", "--gateway=10.77.0.1"},
       R"("DeviceName":"CAM","DHCP":"Off","IP":"10.77.2.3","SUBNET":"255.255.0.0",)"
       R"("GATEWAY":"10.77.0.1")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags[0]);
    sockets = {};
    sockets.clock = &clock;
    sockets.preloaded = {{}, {Reply("00-1B-2C-00-00-02", "10.77.1.10")}, {SetAnswer("Success")}};
    state = std::make_unique<discovery::SearchState>();
    std::vector<std::string> arguments = {"--mac", "00:1B:2C:00:00:02", "--yes"};
    arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
    EXPECT_EQ(0, Run(arguments));
    EXPECT_THAT(SentRequest(), HasSubstr(c.request));
  }

  // A kept gateway still has to fit the new subnet: checked once the device is known.
  sockets = {};
  sockets.clock = &clock;
  sockets.preloaded = {{}, {Reply("00-1B-2C-00-00-02", "10.77.1.10")}, {SetAnswer("Success")}};
  state = std::make_unique<discovery::SearchState>();
  // The loop above leaves its previews in err, so it is emptied to make sure that the message
  // comes from this run.
  err.str("");
  EXPECT_EQ(2, Run({"--mac", "00:1B:2C:00:00:02", "--ip", "10.78.0.9", "--yes"}));
  EXPECT_THAT(err.str(), HasSubstr("IP Address / Default Gateway is wrong."));
  EXPECT_EQ("", SentRequest());
}

// The device answered on the second interface: the exchange starts there, so
// no 2 s go by waiting on the first.
TEST_F(SetCommandTest, TalksFirstOnTheInterfaceTheDeviceAnsweredOn) {
  sockets.preloaded = {{}, {Reply("00-1B-2C-00-00-02", "10.77.1.10")}, {SetAnswer("Success")}};
  EXPECT_EQ(0, Run({"--mac", "00:1B:2C:00:00:02", "--name", "CAM9", "--yes"}));
  ASSERT_EQ(3u, sockets.logs.size());  // the search's two, and one for the exchange
  // In table order the first exchange would have been bound to 10.77.0.1.
  EXPECT_EQ(std::optional(platform::Ipv4Address::FromOctets(10, 78, 0, 1)),
            sockets.logs[2]->boundAddress);
}

TEST_F(SetCommandTest, OutcomesAndTheirExitCodes) {
  struct Case {
    const char* why;
    std::vector<std::string> arguments;
    std::string setAnswer;  // empty: the device stays silent
    int exitCode;
    // A view is enough, as the table fills it from string literals, which live as long as the
    // program.
    std::string_view said;
    bool sent;
  };
  // The codes tell how far a run got: 3 when the search did not find the device, 2 when the values
  // were refused, and 1 when the request went out but no success came back. Only the last group
  // may have sent anything.
  const Case cases[] = {
      {"no such device",
       {"--mac", "00:1B:2C:00:00:09", "--ip", "10.77.1.50", "--mask", "255.255.0.0"},
       "Success",
       3,
       "no device with MAC 00:1B:2C:00:00:09",
       false},
      {"validation, in the chosen language",
       {"--mac", "00:1B:2C:00:00:01", "--ip", "10.77.0.0", "--mask", "255.255.0.0", "--lang", "ja"},
       "Success",
       2,
       "IPアドレス / サブネットマスクが不正です。",
       false},
      {"a name that would break the request",
       {"--mac", "00:1B:2C:00:00:01", "--name", "a\"b", "--ip", "10.77.1.50", "--mask",
        "255.255.0.0"},
       "Success",
       2,
       "Device Name is wrong.",
       false},
      {"an empty name",
       {"--mac", "00:1B:2C:00:00:01", "--name", "", "--ip", "10.77.1.50", "--mask", "255.255.0.0"},
       "Success",
       2,
       "Device Name is wrong.",
       false},
      {"no answer",
       {"--mac", "00:1B:2C:00:00:01", "--ip", "10.77.1.50", "--mask", "255.255.0.0"},
       "",
       1,
       "Failed in the Setting.",
       true},
      {"a failure answer",
       {"--mac", "00:1B:2C:00:00:01", "--ip", "10.77.1.50", "--mask", "255.255.0.0"},
       "Failure",
       1,
       "Failed in the Setting.",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    sockets = {};
    sockets.clock = &clock;
    // Only ...:01 is present, on the first interface, so a search for ...:09 finds replies but no
    // match. The third entry stays empty for the case without an answer.
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.1.9")}, {}, {}};
    if (!c.setAnswer.empty()) {
      sockets.preloaded[2].push_back(SetAnswer(c.setAnswer));
    }
    state = std::make_unique<discovery::SearchState>();
    err.str("");
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--yes");
    EXPECT_EQ(c.exitCode, Run(arguments));
    EXPECT_THAT(err.str(), HasSubstr(std::string(c.said)));
    // Checks both directions: a refused change must send nothing, and a failed one must have been
    // sent.
    EXPECT_EQ(c.sent, !SentRequest().empty());
  }
}

TEST_F(SetCommandTest, TheLockedModelKeepsItsName) {
  // Only the first reply is replaced, to change the model; the other entries stay as the
  // constructor set them. The device's name is still CAM, so Door is a real change and is refused.
  sockets.preloaded[0] = {Reply("00-1B-2C-00-00-01", "10.77.1.9", "zd-kr270")};
  EXPECT_EQ(2, Run({"--mac", "00:1B:2C:00:00:01", "--name", "Door", "--ip", "10.77.1.50", "--mask",
                    "255.255.0.0", "--yes"}));
  EXPECT_THAT(err.str(), HasSubstr("cannot be changed"));
  EXPECT_EQ("", SentRequest());

  // Its own name, given or left out, is sent unchanged.
  state = std::make_unique<discovery::SearchState>();
  // The second run then logs from socket 0 again, which puts its exchange back at index 2 where
  // SentRequest looks.
  sockets.logs.clear();
  sockets.preloaded[2] = {SetAnswer("Success")};
  EXPECT_EQ(0, Run({"--mac", "00:1B:2C:00:00:01", "--name", "CAM", "--ip", "10.77.1.50", "--mask",
                    "255.255.0.0", "--yes"}));
  EXPECT_THAT(SentRequest(), HasSubstr(R"("DeviceName":"CAM")"));
}

TEST_F(SetCommandTest, AsksOnATerminalAndRefusesWithoutOne) {
  // Kept in one list so that the three runs differ only in the terminal and the answer.
  const std::vector<std::string> arguments = {"--mac",  "00:1B:2C:00:00:01", "--ip", "10.77.1.50",
                                              "--mask", "255.255.0.0"};
  // No terminal and no --yes: refused before anything is sent, the search included.
  EXPECT_EQ(2, Run(arguments));
  EXPECT_THAT(err.str(), HasSubstr("--yes"));
  EXPECT_TRUE(sockets.logs.empty());

  // The refused run opened no socket, so this one can go on with the same state and logs.
  terminal = true;
  answers.str("n\n");
  EXPECT_EQ(2, Run(arguments));
  EXPECT_THAT(err.str(), HasSubstr("[y/N]"));
  EXPECT_EQ("", SentRequest());

  // The declined run did search, and its sockets and state have to go before the next one.
  state = std::make_unique<discovery::SearchState>();
  sockets.logs.clear();
  answers.clear();
  // The upper-case letter is accepted as a yes too.
  answers.str("Y\n");
  EXPECT_EQ(0, Run(arguments));
  EXPECT_NE("", SentRequest());
}

}  // namespace
}  // namespace netlaro::cli

namespace netlaro::cli {
namespace {

TEST_F(SetCommandTest, ItsRefusalsInEitherLanguageWithTheirValuesPlaced) {
  struct Case {
    const char* why;
    std::vector<std::string> arguments;
    bool terminal;
    const char* english;
    const char* japanese;
  };
  // The first case is refused for want of a terminal. The second gets past that with --yes, but
  // without --ip the device's own address would be sent back, and "10.77.1" has only three parts.
  const Case cases[] = {
      {"nothing can be asked",
       {"--mac", "00:1B:2C:00:00:01", "--name", "CAM9"},
       false,
       "netlaro-cli: standard input is not a terminal, so nothing can be confirmed; add --yes to "
       "send without asking\n",
       "netlaro-cli: 標準入力が端末ではないため、確認できません。確認せずに送信するには --yes "
       "を付けてください\n"},
      {"the device's own address cannot be kept",
       {"--mac", "00:1B:2C:00:00:03", "--name", "CAM9", "--yes"},
       false,
       "netlaro-cli: the device's IP address \"10.77.1\" is no address to keep; give --ip\n",
       "netlaro-cli: 機器のIPアドレス \"10.77.1\" はそのまま使えるアドレスではありません。--ip "
       "を指定してください\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    for (const auto& [language, said] : {std::pair{"en", c.english}, std::pair{"ja", c.japanese}}) {
      sockets = {};
      sockets.clock = &clock;
      // A success is ready on the exchange's socket, so a request sent by mistake would be
      // answered and end in a code other than 2.
      sockets.preloaded = {{Reply("00-1B-2C-00-00-03", "10.77.1")}, {}, {SetAnswer("Success")}};
      state = std::make_unique<discovery::SearchState>();
      err.str("");
      terminal = c.terminal;
      std::vector<std::string> arguments = c.arguments;
      arguments.insert(arguments.end(), {"--lang", language});
      EXPECT_EQ(2, Run(arguments));
      EXPECT_THAT(err.str(), HasSubstr(said));
      EXPECT_EQ("", SentRequest());
    }
  }
}

// The PC is 10.77.0.1/24 (eth0) and 10.78.0.1/24 (eth1); device ...:02 answers
// on eth1 at 10.77.1.10. Another host answers ARP at 10.78.0.9.
TEST_F(SetCommandTest, AnAddressAnotherHostAnswersAtIsRefusedUnlessForced) {
  diagnostics.addresses = {testing::UpInterfaceAddress(2, "eth0", 10, 77, 0, 1, 24),
                           testing::UpInterfaceAddress(3, "eth1", 10, 78, 0, 1, 24)};
  // The key is the address asked for and the value the MAC that answers. This MAC belongs to
  // neither device, which makes it another host.
  neighbours.hosts[platform::Ipv4Address::FromOctets(10, 78, 0, 9)] = {0x02, 0, 0, 0, 0, 0x09};
  // The device itself answering at an address is no other host.
  neighbours.hosts[platform::Ipv4Address::FromOctets(10, 78, 0, 7)] = kSecondMac;
  struct Case {
    const char* why;
    std::vector<std::string> flags;
    int exit;
    std::string said;
  };
  const Case cases[] = {
      {"a live host",
       {"--ip", "10.78.0.9"},
       2,
       "netlaro-cli: 10.78.0.9 answers ARP from 02:00:00:00:00:09: another host uses it; "
       "nothing was sent (add --force to send anyway)\n"},
      {"a live host, forced",
       {"--ip", "10.78.0.9", "--force"},
       0,
       "warning: 10.78.0.9 answers ARP from 02:00:00:00:00:09: another host uses it; sending "
       "anyway (--force)\n"},
      {"the device's own MAC", {"--ip", "10.78.0.7"}, 0, ""},
      {"nobody answers", {"--ip", "10.78.0.8"}, 0, ""},
      {"a network this PC is not on",
       {"--ip", "10.79.0.8"},
       0,
       "note: 10.79.0.8 could not be probed by ARP: this PC has no address in that network"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    sockets = testing::FakeUdpSocketFactory{};
    sockets.clock = &clock;
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.1.9")},
                         {Reply("00-1B-2C-00-00-02", "10.77.1.10")},
                         {SetAnswer("Success")}};
    state = std::make_unique<discovery::SearchState>();
    neighbours.calls.clear();
    err.str("");
    std::vector<std::string> flags = c.flags;
    flags.insert(flags.end(), {"--mac", "00:1B:2C:00:00:02", "--mask", "255.0.0.0", "--yes"});
    EXPECT_EQ(c.exit, Run(flags));
    // An empty text is found in any output, so the two cases without a message rest on the exit
    // code and the sent request.
    EXPECT_THAT(err.str(), HasSubstr(c.said));
    EXPECT_EQ(c.exit == 0, !SentRequest().empty());  // refused: nothing sent
  }
  // Each address is asked for on the interface whose network holds it, from its address.
  ASSERT_EQ(0u, neighbours.calls.size());  // the last case's address is on no network here
  sockets = testing::FakeUdpSocketFactory{};
  sockets.clock = &clock;
  sockets.preloaded = {{}, {Reply("00-1B-2C-00-00-02", "10.77.1.10")}, {SetAnswer("Success")}};
  state = std::make_unique<discovery::SearchState>();
  EXPECT_EQ(
      0, Run({"--mac", "00:1B:2C:00:00:02", "--ip", "10.78.0.8", "--mask", "255.0.0.0", "--yes"}));
  ASSERT_EQ(1u, neighbours.calls.size());
  ASSERT_EQ(1u, neighbours.calls[0].size());
  EXPECT_EQ(3u, neighbours.calls[0][0].ifIndex);
  EXPECT_EQ(platform::Ipv4Address::FromOctets(10, 78, 0, 1), neighbours.calls[0][0].source);
  EXPECT_EQ(platform::Ipv4Address::FromOctets(10, 78, 0, 8), neighbours.calls[0][0].address);
}

TEST_F(SetCommandTest, APreviewSaysWhenTheDeviceWillLeaveItsNetwork) {
  diagnostics.addresses = {testing::UpInterfaceAddress(2, "eth0", 10, 77, 0, 1, 16),
                           testing::UpInterfaceAddress(3, "eth1", 10, 78, 0, 1, 24)};
  // ...:01 answered on eth0 (10.77.0.0/16): 10.77.9.9 keeps it there, 10.78.0.50 does not.
  EXPECT_EQ(0, Run({"--mac", "00:1B:2C:00:00:01", "--ip", "10.77.9.9", "--yes"}));
  EXPECT_THAT(err.str(), Not(HasSubstr("off-subnet")));
  sockets = testing::FakeUdpSocketFactory{};
  sockets.clock = &clock;
  sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.1.9")}, {}, {SetAnswer("Success")}};
  state = std::make_unique<discovery::SearchState>();
  err.str("");
  EXPECT_EQ(0, Run({"--mac", "00:1B:2C:00:00:01", "--ip", "10.78.0.50", "--mask", "255.255.255.0",
                    "--gateway", "none", "--yes"}));
  EXPECT_THAT(err.str(), HasSubstr("after the change the device will be off-subnet (eth0)\n"));
  EXPECT_THAT(err.str(), HasSubstr("note: off-subnet after the change"));
}

// A Success is taken only once the device answers with the new values:
// socket 3 is the verification's first query, on the interface it answered on.
TEST_F(SetCommandTest, ExitsZeroOnlyWhenTheDeviceAnswersWithTheNewValues) {
  // Makes Run leave out --no-verify, so a Success is followed by a query on a fourth socket.
  verify = true;
  struct Case {
    const char* why;
    // The replies waiting on that fourth socket; an empty queue is a device that no longer
    // answers.
    std::deque<std::string> answers;
    int expected;
  };
  std::string taken = Reply("00-1B-2C-00-00-02", "10.77.1.50");
  // The request turns DHCP off, so a device that took it must report Off as well. The 11
  // characters replaced are the whole pair: six for the quoted key, one for the colon and four for
  // the quoted On.
  taken.replace(taken.find(R"("DHCP":"On")"), 11, R"("DHCP":"Off")");
  const Case cases[] = {
      {"takes them", {taken}, 0},
      {"keeps its settings", {Reply("00-1B-2C-00-00-02", "10.77.1.10")}, kExitSettingFailed},
      {"silent", {}, kExitSettingFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    sockets = {};
    sockets.clock = &clock;
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.1.9")},
                         {Reply("00-1B-2C-00-00-02", "10.77.1.10")},
                         {SetAnswer("Success")},
                         c.answers};
    state = std::make_unique<discovery::SearchState>();
    out.str("");
    err.str("");
    EXPECT_EQ(c.expected,
              Run({"--mac", "00:1b:2c:00:00:02", "--ip", "10.77.1.50", "--name", "CAM", "--yes"}));
    if (c.expected == 0) {
      EXPECT_EQ("Successfully Completed.\n", out.str());
    } else {
      // The success line must not appear on the output when the check fails, even though the
      // device reported success.
      EXPECT_EQ("", out.str());
      EXPECT_THAT(err.str(), ::testing::HasSubstr("the device reported success but"));
    }
  }
}

// This PC's own address is refused as another device's is.
TEST_F(SetCommandTest, RefusesThisPcsAddress) {
  diagnostics.addresses = {
      {.ifIndex = 2, .name = "p0", .address = platform::Ipv4Address::FromOctets(10, 77, 0, 1)}};
  EXPECT_EQ(kExitRefused, Run({"--mac", "00:1b:2c:00:00:02", "--ip", "10.77.0.1", "--yes"}));
  EXPECT_THAT(err.str(), ::testing::HasSubstr("10.77.0.1 is an address of this PC"));
  EXPECT_EQ("", SentRequest());
}

}  // namespace
}  // namespace netlaro::cli
