/*
 * Runs the diagnose command against fake sockets, clock and system readings, and checks the report
 * it prints. A test sets the fakes first (datagrams waiting on each socket, faults of the socket
 * steps, counters before and after), then calls Run, which parses the options, runs the command
 * and returns the JSON after checking its keys. Tests of the text report call the command
 * directly. The fakes, the search state and the output stream belong to the fixture, so a test
 * that runs the command more than once has to reset what the last run left.
 */
#include "cli/diagnose/diagnose_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "cli/output/json_output.h"
#include "fakes/fake_cli_platform.h"
#include "platform/ipv4_address.h"
#include "protocol/protocol_constants.h"

namespace netlaro::cli {
namespace {

using platform::SocketStatus;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Builds a successful reply with a fixed model, name, mask and empty gateway, so tests vary only
// the MAC and the IP. The two are pasted in unescaped and must not hold quotes or backslashes.
std::string Reply(const std::string& mac, const std::string& ip) {
  return R"({"Function":"GetNetworkInfo","Result":"Success","Return":{"Model":"CX-100",)"
         R"("DeviceName":"CAM","MAC":")" +
         mac + R"(","DHCP":"Off","IP":")" + ip + R"(","SUBNET":"255.255.255.0","GATEWAY":""}})";
}

platform::InterfaceAddress Address(std::uint32_t ifIndex, std::string name, std::uint8_t a,
                                   std::uint8_t b, std::uint8_t c, std::uint8_t d, int prefix) {
  return testing::UpInterfaceAddress(ifIndex, std::move(name), a, b, c, d, prefix);
}

// Every key a script may rely on, in every report.
void ExpectEveryKey(const Json& report) {
  for (const char* key : {"interfaces", "datagrams", "kernel", "firewall", "hints", "devices"}) {
    EXPECT_TRUE(report.contains(key)) << key;
  }
  EXPECT_TRUE(report["kernel"].contains("receive_queue_drops"));
  EXPECT_TRUE(report["kernel"].contains("reverse_path_drops"));
  EXPECT_TRUE(report["kernel"].contains("rp_filter"));
  for (const Json& item : report["interfaces"]) {
    for (const char* key : {"name", "index", "address", "prefix_length", "up", "multicast", "used",
                            "not_used_because", "steps"}) {
      EXPECT_TRUE(item.contains(key)) << key;
    }
  }
  for (const Json& item : report["datagrams"]) {
    for (const char* key : {"interface", "address", "requests_sent", "received", "accepted"}) {
      EXPECT_TRUE(item.contains(key)) << key;
    }
    // One count for each reason to refuse a datagram, present even at zero; a new reason changes
    // this number.
    EXPECT_EQ(13u, item["refused"].size());
  }
  for (const Json& hint : report["hints"]) {
    EXPECT_TRUE(hint["code"].is_string());
    EXPECT_TRUE(hint["text"].is_string());
  }
  for (const Json& device : report["devices"]) {
    EXPECT_TRUE(device["marks"].is_array());
  }
}

// Keeps the report's order, so tests that use ElementsAre also fix the order in which hints are
// given.
std::vector<std::string> HintCodes(const Json& report) {
  std::vector<std::string> codes;
  for (const Json& hint : report["hints"]) {
    codes.push_back(hint["code"].get<std::string>());
  }
  return codes;
}

// Two interfaces, 10.77.0.1/24 (eth0) and 10.78.0.1/24 (eth1), and a loopback.
class DiagnoseCommandTest : public ::testing::Test, protected testing::FakeCliPlatform {
 protected:
  DiagnoseCommandTest() {
    // The search takes its endpoints from these rows, while the report lists the interfaces in
    // diagnostics; the index, 2 or 3, ties the two together. Loopback is only in the second list,
    // so eth0 is datagrams[0] but interfaces[1].
    addresses.rows =
        std::vector<platform::AddressRow>{{2, platform::Ipv4Address::FromOctets(10, 77, 0, 1), 0},
                                          {3, platform::Ipv4Address::FromOctets(10, 78, 0, 1), 0}};
    diagnostics.addresses = {Address(1, "lo", 127, 0, 0, 1, 8),
                             Address(2, "eth0", 10, 77, 0, 1, 24),
                             Address(3, "eth1", 10, 78, 0, 1, 24)};
    diagnostics.addresses[0].loopback = true;
  }

  // Runs diagnose and parses its JSON report; the text report goes to `text`.
  Json Run(int expectedExit, const char* language = "en") {
    const ParsedOptions parsed =
        ParseCliOptions({"diagnose", "--format", "json", "--lang", language});
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    CliStreams streams{out, err, false};
    EXPECT_EQ(expectedExit, RunDiagnoseCommand(*parsed.options, platform, streams, *state));
    // Parses everything written so far, so a test that calls Run again must empty out first, or
    // two reports in a row would fail to parse.
    const Json report = Json::parse(out.str());
    ExpectEveryKey(report);
    return report;
  }

  // Held by the fixture so that a test can cancel the search while it runs. Tests that repeat a
  // run with devices in it make a new state each time.
  std::unique_ptr<discovery::SearchState> state = std::make_unique<discovery::SearchState>();
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(DiagnoseCommandTest, CountsEveryDatagramByInterfaceAndReasonAndMarksTheDevices) {
  // One inner list per socket, in order: eth0, then eth1. The six for eth0 are a good reply, plain
  // text, the first reply again, one without its texts, one with bytes after the JSON, and one
  // without Function: 1 accepted + 5 refused = 6 received.
  sockets.preloaded = {
      {Reply("00-1B-2C-00-00-01", "10.77.0.20"), "not a reply",
       Reply("00-1B-2C-00-00-01", "10.77.0.20"),
       R"({"Function":"GetNetworkInfo","Result":"Success","Return":{"Model":"CX-100"}})",
       R"({"Function":"GetNetworkInfo","Result":"Success"} x)", R"({"Result":"Success"})"},
      {Reply("00-1B-2C-00-00-02", "10.77.0.20"), Reply("00-1B-2C-00-00-03", "192.168.0.10")}};
  const Json report = Run(kExitSearchCompleted);

  const Json& eth0 = report["datagrams"][0];
  EXPECT_EQ("eth0", eth0["interface"]);
  EXPECT_EQ(4, eth0["requests_sent"]);
  EXPECT_EQ(6, eth0["received"]);
  EXPECT_EQ(1, eth0["accepted"]);
  EXPECT_EQ(1, eth0["refused"]["not-a-reply"]);
  EXPECT_EQ(1, eth0["refused"]["duplicate"]);
  EXPECT_EQ(1, eth0["refused"]["missing-text"]);
  EXPECT_EQ(1, eth0["refused"]["trailing-bytes"]);
  EXPECT_EQ(1, eth0["refused"]["function-key"]);
  EXPECT_EQ(2, report["datagrams"][1]["accepted"]);

  EXPECT_EQ("loopback", report["interfaces"][0]["not_used_because"]);
  EXPECT_EQ("ok", report["interfaces"][1]["steps"]["bind"]);
  EXPECT_EQ(Json::array({"ip-conflict"}), report["devices"][0]["marks"]);
  // Heard on eth1 (10.78.0.0/24): off its network, and in conflict with the first.
  EXPECT_EQ(Json::array({"ip-conflict", "off-subnet"}), report["devices"][1]["marks"]);
  EXPECT_EQ(Json::array({"off-subnet"}), report["devices"][2]["marks"]);
  EXPECT_THAT(HintCodes(report), ElementsAre("unreadable-replies", "off-subnet", "ip-conflict"));
  // The total is 1 + 1 + 1 = 3: the duplicate and the reply with missing texts were refused too
  // but do not count as unreadable.
  EXPECT_THAT(report["hints"][0]["text"].get<std::string>(),
              HasSubstr("3 datagrams were refused as unreadable on eth0 10.77.0.1 (not-a-reply "
                        "1, trailing-bytes 1, function-key 1): a device answers in a form"));
  // The fake says nothing of counters: unknown, not zero.
  EXPECT_TRUE(report["kernel"]["receive_queue_drops"].is_null());
  EXPECT_TRUE(report["firewall"]["enabled"].is_null());
}

// A datagram longer than the receive buffer is taken and thrown away: a
// well-formed reply padded past the buffer would list a device if it were read
// at all, cut or whole. The datagram after it is still read, in the next cycle.
TEST_F(DiagnoseCommandTest, ADatagramLongerThanTheBufferCountsAsTooLong) {
  // The padding alone fills the buffer, so the datagram is too long whatever the length of the
  // reply. Spaces after JSON are legal, which leaves the length as the only reason to refuse it.
  const std::string oversized =
      Reply("00-1B-2C-00-00-09", "10.77.0.99") + std::string(protocol::kReceiveBufferSize, ' ');
  sockets.preloaded = {{oversized, Reply("00-1B-2C-00-00-01", "10.77.0.20")}};
  const Json report = Run(kExitSearchCompleted);
  const Json& eth0 = report["datagrams"][0];
  EXPECT_EQ(2, eth0["received"]);
  EXPECT_EQ(1, eth0["accepted"]);
  EXPECT_EQ(1, eth0["refused"]["too-long"]);
  ASSERT_EQ(1u, report["devices"].size());
  EXPECT_EQ("10.77.0.20", report["devices"][0]["ip"]);
}

TEST_F(DiagnoseCommandTest, RequestsWithoutAnyReplyGiveNoReplies) {
  const Json report = Run(kExitSearchCompleted);
  // Neither interface heard anything, which gives one hint for the whole search, not one for each.
  EXPECT_THAT(HintCodes(report), ElementsAre("no-replies"));
  EXPECT_TRUE(report["devices"].empty());
}

TEST_F(DiagnoseCommandTest, BindFailuresSayWhy) {
  const std::pair<SocketStatus, const char*> cases[] = {
      {SocketStatus::AddressInUse, "in use by another program"},
      {SocketStatus::PermissionDenied, "permission denied"},
  };
  for (const auto& [status, reason] : cases) {
    SCOPED_TRACE(reason);
    // A new factory drops the sockets and faults of the last round, and the clock pointer with
    // them, so the clock has to be set again.
    sockets = testing::FakeUdpSocketFactory{};
    sockets.clock = &clock;
    // Applies to every socket, so neither interface can search and the report has one hint for
    // each.
    sockets.faults.bind = status;
    out.str("");
    const Json report = Run(kExitCannotSearch);
    EXPECT_THAT(HintCodes(report), ElementsAre("bind-failed", "bind-failed"));
    EXPECT_THAT(report["hints"][0]["text"].get<std::string>(), HasSubstr(reason));
  }
}

TEST_F(DiagnoseCommandTest, BindFailedHintNamesTheProgramHoldingThePort) {
  // The holder's address is the one eth0 fails to bind, which lets the hint name the program.
  diagnostics.portHolders = {{.address = platform::Ipv4Address::FromOctets(10, 77, 0, 1),
                              .processId = 4242,
                              .program = "python3"}};
  // Only the first socket fails. eth1 still sends, so the search completes, and its silence adds
  // no-replies.
  sockets.faultsOf[0].bind = SocketStatus::AddressInUse;
  const Json report = Run(kExitSearchCompleted);
  ASSERT_THAT(HintCodes(report), ElementsAre("bind-failed", "no-replies"));
  EXPECT_THAT(report["hints"][0]["text"].get<std::string>(),
              HasSubstr("10.77.0.1: the port is in use by python3 (process 4242)"));
}

// A step that failed with an error number shows the system's text for it; the
// hint keeps its advice where the kind of failure has one.
TEST_F(DiagnoseCommandTest, FailedStepsGiveTheSystemsOwnText) {
  const struct {
    SocketStatus bind;
    int bindError;
    const char* hint;
  } cases[] = {
      {SocketStatus::AddressInUse, 98, "in use by another program"},
      {SocketStatus::Failed, 99, "eth0 10.77.0.1: system text 99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bindError);
    sockets = testing::FakeUdpSocketFactory{};
    sockets.clock = &clock;
    sockets.faults.bind = c.bind;
    sockets.errorNumbers.bind = c.bindError;
    // Join fails along with bind: the report must carry each step's own error, not only the first.
    sockets.faults.join = SocketStatus::Failed;
    sockets.errorNumbers.join = 19;
    // No number from the system: the kind of failure is all there is to say.
    sockets.faults.ttl = SocketStatus::PermissionDenied;
    out.str("");
    const Json report = Run(kExitCannotSearch);
    const Json& steps = report["interfaces"][1]["steps"];
    EXPECT_EQ("ok", steps["non_blocking"]);
    EXPECT_EQ("Permission denied", steps["multicast_ttl"]);
    EXPECT_EQ("system text " + std::to_string(c.bindError), steps["bind"]);
    EXPECT_EQ("system text 19", steps["group_join"]);
    // For an address in use the hint gives advice in place of the system's text; a plain failure
    // has no such advice, so the system's text is shown.
    EXPECT_THAT(report["hints"][0]["text"].get<std::string>(), HasSubstr(c.hint));
  }

  // Requests go out only from endpoints that could bind.
  sockets = testing::FakeUdpSocketFactory{};
  sockets.clock = &clock;
  // Binding works this time, so requests are tried and fail. The search still counts as completed,
  // and all 4 requests on eth0 are counted as failed.
  sockets.faults.send = SocketStatus::Failed;
  sockets.errorNumbers.send = 101;
  out.str("");
  const Json report = Run(kExitSearchCompleted);
  EXPECT_EQ("system text 101", report["interfaces"][1]["steps"]["send_error"]);
  EXPECT_EQ(4, report["interfaces"][1]["steps"]["requests_failed"]);
}

// No socket at all: the first step says why, in the system's words.
TEST_F(DiagnoseCommandTest, ASocketThatCannotBeCreatedGivesTheSystemsOwnText) {
  // Creation of the first socket fails. Unlike a bind that fails on both interfaces, this gives a
  // single hint.
  sockets.failCreationAt = 0;
  sockets.creationErrorNumber = 24;
  const Json report = Run(kExitCannotSearch);
  EXPECT_EQ("system text 24", report["interfaces"][1]["steps"]["socket"]);
  EXPECT_THAT(HintCodes(report), ElementsAre("bind-failed"));
}

TEST_F(DiagnoseCommandTest, NoInterfaceAtAll) {
  addresses.rows = std::vector<platform::AddressRow>{};
  diagnostics.addresses.resize(1);
  const Json report = Run(kExitCannotSearch);
  EXPECT_THAT(HintCodes(report), ElementsAre("no-interface"));
  EXPECT_TRUE(report["datagrams"].empty());
}

TEST_F(DiagnoseCommandTest, KernelDropsOverTheSearchWithStrictFilteringGiveTheirHints) {
  // The report gives the growth during the search, not the totals: 12 - 10 = 2 and 7 - 3 = 4.
  diagnostics.before = {.receiveQueueDrops = 10, .reversePathDrops = 3};
  diagnostics.after = {.receiveQueueDrops = 12, .reversePathDrops = 7};
  diagnostics.reversePathFilters = {{"lo", 0}, {"eth0", 1}, {"eth1", 0}};
  diagnostics.firewall = {.publicProfileActive = true, .enabledForActiveProfile = true};
  const Json report = Run(kExitSearchCompleted);
  EXPECT_EQ(2, report["kernel"]["receive_queue_drops"]);
  EXPECT_EQ(4, report["kernel"]["reverse_path_drops"]);
  EXPECT_EQ(1, report["kernel"]["rp_filter"]["eth0"]);
  EXPECT_THAT(HintCodes(report), ElementsAre("no-replies", "reverse-path-filter",
                                             "receive-queue-overflow", "firewall"));
  EXPECT_THAT(report["hints"][1]["text"].get<std::string>(), HasSubstr("eth0 (rp_filter=1)"));
}

TEST_F(DiagnoseCommandTest, DropsWithoutFilteringGiveNoFilterHint) {
  // Reverse-path drops still grow by 7 - 3 = 4, but with rp_filter 0 on both interfaces they are
  // not blamed on filtering. An unknown queue count gives no overflow hint either.
  diagnostics.before = {.receiveQueueDrops = std::nullopt, .reversePathDrops = 3};
  diagnostics.after = {.receiveQueueDrops = std::nullopt, .reversePathDrops = 7};
  diagnostics.reversePathFilters = {{"eth0", 0}, {"eth1", 0}};
  EXPECT_THAT(HintCodes(Run(kExitSearchCompleted)), ElementsAre("no-replies"));
}

TEST_F(DiagnoseCommandTest, InterfacesDownOrSilentGiveTheirHints) {
  diagnostics.addresses.push_back(Address(4, "eth2", 10, 79, 0, 1, 24));
  diagnostics.addresses.back().up = false;
  // eth0 hears a device, eth1 nothing.
  sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.0.20")}};
  const Json report = Run(kExitSearchCompleted);
  // Since eth0 heard a device, the silence of eth1 gives silent-interface in place of no-replies.
  EXPECT_THAT(HintCodes(report), ElementsAre("interface-down", "silent-interface"));
  EXPECT_THAT(report["hints"][0]["text"].get<std::string>(),
              HasSubstr("eth2 10.79.0.1 is down, so the search cannot use it"));
  EXPECT_THAT(report["hints"][1]["text"].get<std::string>(),
              HasSubstr("eth1 10.78.0.1 sent 4 requests and received nothing while other "
                        "interfaces received replies"));
}

TEST_F(DiagnoseCommandTest, TheFilterHintNamesTheStrictInterfacesElseTheLooseOnes) {
  // 1 is strict filtering and 2 is loose. A loose interface is named only when there is no strict
  // one: in the first case eth1 is left out although it has 2.
  const struct {
    std::map<std::string, int, std::less<>> filters;
    const char* named;
    const char* notNamed;
  } cases[] = {
      {{{"eth0", 1}, {"eth1", 2}}, "on eth0 (rp_filter=1):", "eth1"},
      {{{"eth0", 0}, {"eth1", 2}}, "on eth1 (rp_filter=2):", "eth0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    sockets = testing::FakeUdpSocketFactory{};
    sockets.clock = &clock;
    // The fake counts its readings to tell before from after, so the count goes back to zero for
    // the next run.
    diagnostics.counterReadings = 0;
    diagnostics.before = {.receiveQueueDrops = 0, .reversePathDrops = 3};
    diagnostics.after = {.receiveQueueDrops = 0, .reversePathDrops = 4};
    diagnostics.reversePathFilters = c.filters;
    out.str("");
    const Json report = Run(kExitSearchCompleted);
    ASSERT_THAT(HintCodes(report), ElementsAre("no-replies", "reverse-path-filter"));
    const std::string text = report["hints"][1]["text"].get<std::string>();
    EXPECT_THAT(text, HasSubstr(c.named));
    EXPECT_THAT(text, Not(HasSubstr(c.notNamed)));
  }
}

TEST_F(DiagnoseCommandTest, AnInterruptedDiagnosisPrintsItsReportAndSaysItIsIncomplete) {
  sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.0.20")}};
  // Called from the fake clock's sleep, so the cancel comes at a fixed moment and needs no second
  // thread. By then the waiting reply has been read, and its device stays in the report.
  clock.onSleep = [this] {
    if (clock.Current() > 1500) {
      discovery::CancelSearch(*state);
    }
  };
  const Json report = Run(kExitInterrupted);
  EXPECT_EQ(1u, report["devices"].size());
  // The notice goes to err, so out is still one whole JSON report.
  EXPECT_EQ("netlaro-cli: interrupted: the report is incomplete\n", err.str());
}

TEST_F(DiagnoseCommandTest, TextReportLeavesOutAFirewallTheSystemDoesNotHave) {
  // A system without a firewall differs from one that does not say: the section is left out here,
  // while the next test expects unknown.
  diagnostics.firewall.systemHasOne = false;
  const ParsedOptions parsed = ParseCliOptions({"diagnose"});
  ASSERT_TRUE(parsed.options.has_value());
  CliStreams streams{out, err, false};
  EXPECT_EQ(kExitSearchCompleted, RunDiagnoseCommand(*parsed.options, platform, streams, *state));
  EXPECT_THAT(out.str(), Not(HasSubstr("Firewall")));
  EXPECT_THAT(out.str(), HasSubstr("Hints\n"));
}

TEST_F(DiagnoseCommandTest, TextReportSaysUnknownWhereTheSystemDoesNotSay) {
  // One device on each interface, each on its own network with its own address, so no hint applies
  // and the section says none.
  sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.0.20")},
                       {Reply("00-1B-2C-00-00-02", "10.78.0.20")}};
  const ParsedOptions parsed = ParseCliOptions({"diagnose"});
  ASSERT_TRUE(parsed.options.has_value());
  CliStreams streams{out, err, false};
  EXPECT_EQ(kExitSearchCompleted, RunDiagnoseCommand(*parsed.options, platform, streams, *state));
  EXPECT_THAT(out.str(), HasSubstr("lo  127.0.0.1/8  up, multicast  not used: loopback\n"));
  EXPECT_THAT(out.str(), HasSubstr("eth0 10.77.0.1: 4 requests sent, 1 received, 1 accepted\n"));
  EXPECT_THAT(out.str(), HasSubstr("receive-queue drops: unknown\n"));
  EXPECT_THAT(out.str(), HasSubstr("public profile active: unknown\n"));
  EXPECT_THAT(out.str(), HasSubstr("Hints\n  none\n"));
  EXPECT_THAT(out.str(), HasSubstr("10.77.0.20"));
}

TEST_F(DiagnoseCommandTest, TextReportSaysTheJsonsValuesInTheLanguage) {
  struct Case {
    const char* language;
    std::vector<std::string_view> lines;
  };
  const Case cases[] = {
      {"en",
       {"lo  127.0.0.1/8  up, multicast  not used: loopback\n",
        "socket ok, non-blocking ok, multicast TTL ok, bind ok, group join ok; requests sent 4, "
        "failed 0\n",
        "eth0 10.77.0.1: 4 requests sent, 2 received, 1 accepted; refused: duplicate 1\n"}},
      {"ja",
       {"lo  127.0.0.1/8  有効、マルチキャスト可  未使用: ループバック\n",
        "ソケット 成功、ノンブロッキング 成功、マルチキャスト TTL 成功、バインド 成功、"
        "グループ参加 成功。要求送信 4、失敗 0\n",
        "eth0 10.77.0.1: 4 件送信、2 件受信、1 件受理。拒否: 重複 1\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    sockets = testing::FakeUdpSocketFactory{};
    sockets.clock = &clock;
    const std::string reply = Reply("00-1B-2C-00-00-01", "10.77.0.20");
    // The same reply twice gives 2 received, 1 accepted and 1 duplicate. When nothing is refused
    // the line ends after accepted, as the test above expects.
    sockets.preloaded = {{reply, reply}};
    state = std::make_unique<discovery::SearchState>();
    out.str("");
    const ParsedOptions parsed = ParseCliOptions({"diagnose", "--lang", c.language});
    ASSERT_TRUE(parsed.options.has_value());
    CliStreams streams{out, err, false};
    EXPECT_EQ(kExitSearchCompleted, RunDiagnoseCommand(*parsed.options, platform, streams, *state));
    for (const std::string_view line : c.lines) {
      EXPECT_THAT(out.str(), HasSubstr(std::string(line)));
    }
  }
}

TEST_F(DiagnoseCommandTest, JapaneseChangesOnlyTheHintsTextsOfTheJson) {
  diagnostics.firewall = {.publicProfileActive = true, .enabledForActiveProfile = true};
  // Both languages get the same fresh fakes and state, so any difference between the reports comes
  // from the language.
  const auto run = [this](const char* language) {
    sockets = testing::FakeUdpSocketFactory{};
    sockets.clock = &clock;
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.0.20")},
                         {Reply("00-1B-2C-00-00-02", "10.77.0.20")}};
    state = std::make_unique<discovery::SearchState>();
    out.str("");
    return Run(kExitSearchCompleted, language);
  };
  Json english = run("en");
  Json japanese = run("ja");
  // Codes and their order must not depend on the language; only then can the texts be compared by
  // position.
  ASSERT_EQ(HintCodes(english), HintCodes(japanese));
  EXPECT_EQ(
      "the active network profile is Public and the firewall is on for it: replies are "
      "likely blocked; make the network Private or allow UDP port 80 for this program",
      english["hints"][0]["text"]);
  EXPECT_THAT(japanese["hints"][0]["text"].get<std::string>(), HasSubstr("ファイアウォール"));
  // With hints gone, every other part of the two reports has to be equal, keys and values alike.
  english.erase("hints");
  japanese.erase("hints");
  EXPECT_EQ(english, japanese);
}

}  // namespace
}  // namespace netlaro::cli
