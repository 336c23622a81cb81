/*
 * Follows a plan of new device settings from its preview, where each row gets a status, through
 * sending and the search that verifies, to the report and the exit code. The preview and summary
 * tests call those functions directly; the command tests go through Run, with a plan file and fake
 * sockets. The entries of sockets.preloaded are used in the order the command opens sockets: the
 * search, one for each row sent, then the verifying search. A test that calls Run again first
 * renews sockets and state, so that logs and found devices do not carry over.
 */
#include "cli/apply/apply_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "cli/output/json_output.h"
#include "devicelist/device_records.h"
#include "fakes/fake_cli_platform.h"
#include "platform/ipv4_address.h"
#include "support/temp_path.h"

namespace netlaro::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

PlanRow Row(int line, std::uint8_t macLast, std::uint32_t ip, std::string name = "") {
  PlanRow row;
  row.line = line;
  row.mac = {0x00, 0x1B, 0x2C, 0x00, 0x00, macLast};
  row.name = std::move(name);
  row.ip = platform::Ipv4Address::FromHostOrder(ip);
  row.mask = platform::Ipv4Address::FromOctets(255, 255, 0, 0);
  return row;
}

// Devices ...:01 at 10.77.0.1x; ...:03 is of the locked model.
std::unique_ptr<discovery::DeviceTable> ThreeDevices() {
  auto table = std::make_unique<discovery::DeviceTable>();
  testing::AppendRecord(*table,
                        {.deviceName = "One", .mac = "00-1B-2C-00-00-01", .ip = "10.77.0.11"});
  testing::AppendRecord(*table,
                        {.deviceName = "Two", .mac = "00-1B-2C-00-00-02", .ip = "10.77.0.12"});
  testing::AppendRecord(*table, {.model = "ZD-KR270",
                                 .deviceName = "Three",
                                 .mac = "00-1B-2C-00-00-03",
                                 .ip = "10.77.0.13",
                                 .gateway = "255.255.255.255"});
  return table;
}

// Each case meets the same three devices, at .11, .12 and .13. What a row may take therefore
// depends on who holds an address at the start and on which rows before it give one up.
TEST(PreviewPlan, FindsRefusalsAbsencesAndConflicts) {
  const auto devices = ThreeDevices();
  struct Case {
    const char* why;
    std::vector<PlanRow> plan;
    std::vector<PlanRowStatus> expected;
  };
  using enum PlanRowStatus;
  // Rows are judged in plan order. In the first case device 01 leaves .11 for .100 before device
  // 02 asks for 0x0A4D000B, which is .11, so both are Ready. The second case has the same moves
  // the other way round: 02 asks while 01 still holds .11 and is in Conflict, and 01 is Ready all
  // the same.
  const Case cases[] = {
      {"all fine, one moving into an address another leaves",
       {Row(2, 0x01, 0x0A4D0064), Row(3, 0x02, 0x0A4D000B)},  // 10.77.0.100, 10.77.0.11
       {Ready, Ready}},
      {"moving into an address its device leaves only later",
       {Row(2, 0x02, 0x0A4D000B), Row(3, 0x01, 0x0A4D0064)},
       {Conflict, Ready}},
      {"absent MAC", {Row(2, 0x09, 0x0A4D0064)}, {NotFound}},
      {"validation", {Row(2, 0x01, 0x0A4D0000)}, {Refused}},  // network address
      {"locked name", {Row(2, 0x03, 0x0A4D0064, "New")}, {Refused}},
      {"locked model keeping its name", {Row(2, 0x03, 0x0A4D0064)}, {Ready}},
      {"two rows, one new address",
       {Row(2, 0x01, 0x0A4D0064), Row(3, 0x02, 0x0A4D0064)},
       {Conflict, Conflict}},
      {"an address another device keeps", {Row(2, 0x01, 0x0A4D000C)}, {Conflict}},  // .12
      {"two rows for one device",
       {Row(2, 0x01, 0x0A4D0064), Row(3, 0x01, 0x0A4D0065)},
       {Conflict, Conflict}},
      {"a refused row does not move its device",
       {Row(3, 0x02, 0x0A4D0000), Row(4, 0x01, 0x0A4D000C)},
       {Refused, Conflict}},
      {"nor does a row in conflict",
       {Row(2, 0x02, 0x0A4D000D), Row(3, 0x01, 0x0A4D000C)},  // .13 is kept by the third
       {Conflict, Conflict}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<PlanRowStatus> statuses;
    for (const PlanRowResult& result : PreviewPlan(c.plan, *devices, text::kEnglish)) {
      statuses.push_back(result.status);
    }
    // Compares the whole list, so a row left out or reported twice fails as well.
    EXPECT_EQ(c.expected, statuses);
  }
}

TEST(PreviewPlan, OldAndNewValues) {
  const auto devices = ThreeDevices();
  const std::vector<PlanRowResult> results =
      PreviewPlan({Row(2, 0x03, 0x0A4D0064), Row(3, 0x01, 0x0A4D0000)}, *devices, text::kEnglish);
  ASSERT_EQ(2u, results.size());
  ASSERT_TRUE(results[0].old.has_value());
  EXPECT_EQ("Three", results[0].wanted.name);  // an empty name keeps the device's
  EXPECT_EQ("", results[0].old->gateway);      // 255.255.255.255 is no gateway
  EXPECT_EQ("10.77.0.100", results[0].wanted.ip);
  EXPECT_EQ("IP Address / Subnet Mask is wrong.", results[1].note);
}

// A device's answer to a change. result goes into the JSON as it stands, so it must need no
// escaping; the tests pass Success and Failure.
std::string SetAnswer(const std::string& result) {
  return R"({"Function":"SetNetworkInfo","Result":")" + result + R"(","Return":{}})";
}

// The named fields of a JSON object, for comparing only those.
Json Fields(const Json& object, std::initializer_list<const char*> keys) {
  Json fields = Json::object();
  for (const char* key : keys) {
    // at throws when the key is absent, so a field the output lacks fails the test instead of
    // comparing equal to null.
    fields[key] = object.at(key);
  }
  return fields;
}

// A device's answer to the search, always named CAM and with gateway 10.77.0.254. Its MAC is
// written with dashes while the plans use colons, so a row has to find its device across the two
// spellings.
std::string Reply(const std::string& mac, const std::string& ip) {
  return R"({"Function":"GetNetworkInfo","Result":"Success","Return":{"Model":"CX-100",)"
         R"("DeviceName":"CAM","MAC":")" +
         mac + R"(","DHCP":"Off","IP":")" + ip +
         R"(","SUBNET":"255.255.0.0","GATEWAY":"10.77.0.254"}})";
}

// One interface: the search's socket is 0, each applied row opens the next.
class ApplyCommandTest : public ::testing::Test, protected testing::FakeCliPlatform {
 protected:
  ApplyCommandTest() {
    // The only interface of this PC. The socket counts in the tests rest on that: a search opens
    // one socket here.
    addresses.rows =
        std::vector<platform::AddressRow>{{2, platform::Ipv4Address::FromOctets(10, 77, 0, 1), 0}};
  }

  // Writes the plan to a temporary file, runs the command on it and gives its exit code. The tests
  // meet four: 0 when nothing went wrong, 1 when a row was refused, absent, in conflict, failed or
  // not verified, 2 when the plan or the flags do not let the command start, and 130 after an
  // interrupt. Text adds up in out and err, so a test that runs twice empties what it checks
  // again.
  int Run(const std::string& planText, std::vector<std::string> flags) {
    const std::string path = testing::UniqueTempPath("netlaro_apply_plan.csv");
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the command opens it.
    std::ofstream(path, std::ios::binary) << planText;
    flags.insert(flags.begin(), {"apply", path});
    const ParsedOptions parsed = ParseCliOptions(flags);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    CliStreams streams{out, err, false, nullptr};
    const int code = RunApplyCommand(*parsed.options, platform, streams, *state, interrupt);
    std::remove(path.c_str());
    return code;
  }

  // Held by pointer so that a test can put a fresh one in place before it calls Run again.
  std::unique_ptr<discovery::SearchState> state = std::make_unique<discovery::SearchState>();
  // The command sees this same object, so a test can trip it while Run is under way.
  CommandInterrupt interrupt;
  std::ostringstream out;
  std::ostringstream err;
};

const std::string kPlan =
    "mac,name,ip,mask,gateway\n"
    "00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0,\n"
    "00:1B:2C:00:00:09,,10.77.0.51,255.255.0.0,\n"             // absent
    "00:1B:2C:00:00:02,,10.77.0.52,255.255.0.0,10.77.0.52\n";  // gateway equals ip

TEST_F(ApplyCommandTest, AppliesTheReadyRowsInPlanOrder) {
  // Each outer entry is one socket, and the strings in it are the datagrams it will hand over. Two
  // entries are enough here: one row is ready, and --no-verify leaves out the last search.
  sockets.preloaded = {
      {Reply("00-1B-2C-00-00-01", "10.77.0.11"), Reply("00-1B-2C-00-00-02", "10.77.0.12")},
      {SetAnswer("Success")}};
  // 1 although the ready row was applied, because the plan also holds an absent row and a refused
  // one.
  EXPECT_EQ(1, Run(kPlan, {"--yes", "--format", "json", "--no-verify"}));
  ASSERT_EQ(2u, sockets.logs.size());  // the one ready row was sent, once
  EXPECT_THAT(sockets.logs[1]->sent[0].bytes, HasSubstr(R"("DeviceName":"Door")"));
  const Json rows = Json::parse(out.str());
  ASSERT_EQ(3u, rows.size());
  // verified is null here, not false: with --no-verify nobody looked, while false means the device
  // was seen with other values.
  EXPECT_EQ(Json::parse(R"({"line": 2, "mac": "00:1B:2C:00:00:01", "found": true,
                             "status": "applied", "verified": null})"),
            Fields(rows[0], {"line", "mac", "found", "status", "verified"}));
  EXPECT_EQ(Json::parse(R"({"line": 3, "mac": "00:1B:2C:00:00:09", "found": false,
                             "status": "not found", "old": null})"),
            Fields(rows[1], {"line", "mac", "found", "status", "old"}));
  EXPECT_EQ("refused", rows[2]["status"]);
  EXPECT_EQ("IP Address / Default Gateway is wrong.", rows[2]["note"]);
}

TEST_F(ApplyCommandTest, ARowWhoseAddressAFailedRowLeftTakenIsNotSent) {
  sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.0.11"),
                        Reply("00-1B-2C-00-00-02", "10.77.0.12")}};  // no answer to any change
  EXPECT_EQ(1, Run("mac,name,ip,mask,gateway\n"
                   "00:1B:2C:00:00:01,,10.77.0.100,255.255.0.0,\n"
                   "00:1B:2C:00:00:02,,10.77.0.11,255.255.0.0,\n",
                   {"--yes", "--format", "json", "--no-verify"}));
  EXPECT_EQ(2u, sockets.logs.size());  // the search's socket and the first row's
  const Json rows = Json::parse(out.str());
  EXPECT_EQ("failed", rows[0]["status"]);
  EXPECT_THAT(rows[1]["note"].get<std::string>(), HasSubstr("already uses 10.77.0.11"));
}

TEST_F(ApplyCommandTest, DryRunSendsNothing) {
  sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.0.11")}};
  // Goes through without --yes, which a run that would send cannot do here, as
  // WithoutATerminalItNeedsYes shows.
  EXPECT_EQ(0, Run("mac,name,ip,mask,gateway\n00:1B:2C:00:00:01,,10.77.0.50,255.255.0.0,\n",
                   {"--dry-run"}));
  // This log is the search's; sending the row would have opened a second socket.
  EXPECT_EQ(1u, sockets.logs.size());
  EXPECT_THAT(out.str(), HasSubstr("ready"));
  EXPECT_THAT(out.str(), HasSubstr("ip 10.77.0.11 -> 10.77.0.50"));
}

TEST_F(ApplyCommandTest, ThePreviewShowsTheMarksOfEachDeviceFound) {
  // The PC is 10.77.0.1/24; the device answers at this PC's own address.
  diagnostics.addresses = {testing::UpInterfaceAddress(2, "eth0", 10, 77, 0, 1, 24)};
  sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.0.1")}};
  EXPECT_EQ(1, Run("mac,name,ip,mask,gateway\n00:1B:2C:00:00:01,,10.77.0.50,255.255.0.0,\n"
                   "00:1B:2C:00:00:09,,10.77.0.51,255.255.0.0,\n",
                   {"--dry-run", "--format", "json"}));
  const Json rows = Json::parse(out.str());
  EXPECT_EQ(Json::array({"host-ip"}), rows[0]["marks"]);
  EXPECT_EQ(Json::array(), rows[1]["marks"]);
  // The explanation goes to err, because out must hold nothing but the JSON parsed above.
  EXPECT_THAT(err.str(), HasSubstr("netlaro-cli: note: host-ip: "));
}

TEST_F(ApplyCommandTest, AMalformedPlanIsRefusedBeforeTheSearch) {
  // 10.77.0 lacks its fourth number. --yes is given, so the 2 can come only from the plan itself.
  EXPECT_EQ(2,
            Run("mac,name,ip,mask,gateway\n00:1B:2C:00:00:01,,10.77.0,255.255.0.0,\n", {"--yes"}));
  EXPECT_THAT(err.str(), HasSubstr("line 2: ip"));
  EXPECT_TRUE(sockets.logs.empty());
}

TEST_F(ApplyCommandTest, WithoutATerminalItNeedsYes) {
  // Even the search does not start: the empty logs below show that the missing --yes is noticed
  // before any socket is opened.
  EXPECT_EQ(2, Run(kPlan, {}));
  EXPECT_THAT(err.str(), HasSubstr("--yes"));
  EXPECT_TRUE(sockets.logs.empty());
}

std::string ReplyWith(const std::string& mac, const std::string& name, const std::string& ip) {
  return R"({"Function":"GetNetworkInfo","Result":"Success","Return":{"Model":"CX-100",)"
         R"("DeviceName":")" +
         name + R"(","MAC":")" + mac + R"(","DHCP":"Off","IP":")" + ip +
         R"(","SUBNET":"255.255.0.0","GATEWAY":"255.255.255.255"}})";
}

// The search after sending: socket 0 searches, 1 and 2 take the two rows, 3
// searches again. One device took its settings; the other said so but kept its own.
TEST_F(ApplyCommandTest, VerifiesEachAppliedRowWithOneMoreSearch) {
  sockets.preloaded = {{ReplyWith("00-1B-2C-00-00-01", "CAM", "10.77.0.11"),
                        ReplyWith("00-1B-2C-00-00-02", "CAM", "10.77.0.12")},
                       {SetAnswer("Success")},
                       {SetAnswer("Success")},
                       {ReplyWith("00-1B-2C-00-00-01", "Door", "10.77.0.50"),
                        ReplyWith("00-1B-2C-00-00-02", "CAM", "10.77.0.12")}};
  const std::string plan =
      "mac,name,ip,mask,gateway\n"
      "00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0,\n"
      "00:1B:2C:00:00:02,Gate,10.77.0.52,255.255.0.0,\n";
  EXPECT_EQ(1, Run(plan, {"--yes", "--format", "json"}));
  ASSERT_EQ(4u, sockets.logs.size());
  const Json rows = Json::parse(out.str());
  EXPECT_EQ("applied", rows[0]["status"]);
  EXPECT_EQ(Json(true), rows[0]["verified"]);
  EXPECT_EQ("applied", rows[1]["status"]);
  EXPECT_EQ(Json(false), rows[1]["verified"]);
  // The note lists each value that differs, as the device has it and as planned. The mask agrees
  // and is left out.
  EXPECT_EQ(
      "applied, but the device answers with other values: name CAM (planned Gate), "
      "ip 10.77.0.12 (planned 10.77.0.52)",
      rows[1]["note"]);
  // The second row keeps the status applied in the JSON, yet the summary counts it as failed and
  // the exit code is 1, because the search found other values.
  EXPECT_THAT(err.str(), HasSubstr("netlaro-cli: 2 rows: 1 applied and verified, 0 unchanged, "
                                   "1 failed\n"));

  // The table says the same, and a plan whose rows all verify ends with 0.
  out.str("");
  // This drops the logs and unused datagrams of the first run, and the pointer to the clock with
  // them, so the clock has to be set again before Run.
  sockets = {};
  sockets.clock = &clock;
  sockets.preloaded = {{ReplyWith("00-1B-2C-00-00-01", "CAM", "10.77.0.11")},
                       {SetAnswer("Success")},
                       {ReplyWith("00-1B-2C-00-00-01", "Door", "10.77.0.50")}};
  state = std::make_unique<discovery::SearchState>();
  EXPECT_EQ(0, Run("mac,name,ip,mask,gateway\n00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0,\n",
                   {"--yes"}));
  EXPECT_THAT(out.str(), HasSubstr("applied, verified"));
}

// Ctrl+C while the first of three rows waits for its answer: that row ends its
// exchange, the others are not attempted, every row is reported, 130.
TEST_F(ApplyCommandTest, AnInterruptFinishesTheRowInFlightAndSendsNoMore) {
  // The second socket starts out empty, so the first row has to wait for its answer, and the hook
  // below gets its turn during that wait.
  sockets.preloaded = {{ReplyWith("00-1B-2C-00-00-01", "CAM", "10.77.0.11"),
                        ReplyWith("00-1B-2C-00-00-02", "CAM", "10.77.0.12"),
                        ReplyWith("00-1B-2C-00-00-03", "CAM", "10.77.0.13")},
                       {}};
  // Called from the fake clock's sleep, which puts the interrupt in the middle of an exchange. The
  // check for Sending passes over the waits of the search, and the one for stopRequested keeps the
  // hook from firing twice. logs.back() is the first row's socket at that moment, as no later one
  // has been opened.
  clock.onSleep = [this] {
    if (interrupt.phase.load() == CommandPhase::Sending && !interrupt.stopRequested.load()) {
      EXPECT_EQ(InterruptAction::FinishDeviceInFlight, interrupt.Interrupt());
      // The answer comes after the interrupt, and still counts.
      sockets.logs.back()->waiting.push_back(SetAnswer("Success"));
    }
  };
  EXPECT_EQ(130, Run("mac,name,ip,mask,gateway\n"
                     "00:1B:2C:00:00:01,,10.77.0.51,255.255.0.0,\n"
                     "00:1B:2C:00:00:02,,10.77.0.52,255.255.0.0,\n"
                     "00:1B:2C:00:00:03,,10.77.0.53,255.255.0.0,\n",
                     {"--yes", "--format", "json"}));
  EXPECT_EQ(2u, sockets.logs.size());  // no second row sent, no search to verify
  const Json rows = Json::parse(out.str());
  ASSERT_EQ(3u, rows.size());
  // applied and not failed: an answer that arrives after the interrupt is still read and counted.
  EXPECT_EQ("applied", rows[0]["status"]);
  EXPECT_EQ("not attempted", rows[1]["status"]);
  EXPECT_EQ("not attempted", rows[2]["status"]);
  EXPECT_THAT(err.str(), HasSubstr("interrupted"));
}

TEST(CommandInterrupt, WhatCtrlCDoesWhere) {
  // While searching or asking no change has been sent, so the command can end there. Once it is
  // sending, a device may already have its new settings, and only its answer tells what became of
  // them.
  const std::pair<CommandPhase, InterruptAction> cases[] = {
      {CommandPhase::Searching, InterruptAction::CancelSearch},
      {CommandPhase::Asking, InterruptAction::EndNothingSent},
      {CommandPhase::Sending, InterruptAction::FinishDeviceInFlight},
  };
  for (const auto& [phase, action] : cases) {
    // A new object for each phase, since Interrupt leaves stopRequested set.
    CommandInterrupt interrupt;
    interrupt.phase.store(phase);
    EXPECT_EQ(action, interrupt.Interrupt());
    EXPECT_TRUE(interrupt.stopRequested.load());
  }
}

// A plan applied twice: the second time every device has its values already.
TEST_F(ApplyCommandTest, ARowWhoseDeviceHasEveryValueIsUnchangedAndNotSentUnlessResent) {
  // The second row names no name, so the device's own CAM fits it; the first must match Door.
  const std::string plan =
      "mac,name,ip,mask,gateway\n"
      "00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0,\n"
      "00:1B:2C:00:00:02,,10.77.0.52,255.255.0.0,\n";
  const std::string first = ReplyWith("00-1B-2C-00-00-01", "Door", "10.77.0.50");
  const std::string second = ReplyWith("00-1B-2C-00-00-02", "CAM", "10.77.0.52");
  std::string secondDhcpOn = second;
  // 12 is the length of the pair being replaced: 6 characters for the quoted key, 1 for the colon
  // and 5 for the quoted value.
  secondDhcpOn.replace(secondDhcpOn.find(R"("DHCP":"Off")"), 12, R"("DHCP":"On")");
  const std::string success = SetAnswer("Success");
  struct Case {
    const char* why;
    std::vector<std::string> flags;
    // The search's socket, one for each row sent, the search that verifies.
    std::vector<std::deque<std::string>> sockets;
    std::vector<std::string> statuses;
    std::string summary;
  };
  // The number of queues is also the number of sockets expected. Two rows sent make 1 + 2 + 1 = 4
  // and one row 1 + 1 + 1 = 3. With no row sent there is nothing to verify, so the search's own
  // socket is the only one.
  const Case cases[] = {
      {"both as planned",
       {},
       {{first, second}},
       {"unchanged", "unchanged"},
       "2 rows: 0 applied and verified, 2 unchanged, 0 failed"},
      {"both as planned, sent anyway",
       {"--resend"},
       {{first, second}, {success}, {success}, {first, second}},
       {"applied", "applied"},
       "2 rows: 2 applied and verified, 0 unchanged, 0 failed"},
      {"DHCP on: sending turns it off, so the row is sent",
       {},
       {{first, secondDhcpOn}, {success}, {first, second}},
       {"unchanged", "applied"},
       "2 rows: 1 applied and verified, 1 unchanged, 0 failed"},
      {"a dry run",
       {"--dry-run"},
       {{first, ReplyWith("00-1B-2C-00-00-02", "CAM", "10.77.0.60")}},
       {"unchanged", "ready"},
       "2 rows: 1 ready, 1 unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    sockets = {};
    sockets.clock = &clock;
    sockets.preloaded = c.sockets;
    state = std::make_unique<discovery::SearchState>();
    out.str("");
    err.str("");
    std::vector<std::string> flags = c.flags;
    // The dry run gets --yes as well, which must not lead it to send.
    flags.insert(flags.end(), {"--yes", "--format", "json"});
    EXPECT_EQ(0, Run(plan, flags));
    // Notices a row sent that should have been left alone, as well as a verifying search that is
    // missing or not called for.
    EXPECT_EQ(c.sockets.size(), sockets.logs.size());
    const Json rows = Json::parse(out.str());
    ASSERT_EQ(c.statuses.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(c.statuses[i], rows[i]["status"]);
      if (c.statuses[i] == "unchanged") {
        EXPECT_EQ(Json(true), rows[i]["verified"]);  // seen with its values
      }
    }
    EXPECT_THAT(err.str(), HasSubstr("netlaro-cli: " + c.summary + "\n"));
  }
}

TEST_F(ApplyCommandTest, AFailedRowSaysWhichFailure) {
  const std::string plan = "mac,name,ip,mask,gateway\n00:1B:2C:00:00:01,,10.77.0.50,255.255.0.0,\n";
  struct Case {
    const char* why;
    std::deque<std::string> answers;  // to the request
    std::string note;
  };
  const Case cases[] = {
      {"no answer", {}, "no answer on any interface: the device did not take the settings"},
      {"a Failure answer",
       {SetAnswer("Failure")},
       "the device answered Failure: it did not take the settings"},
      {"success, then gone from the search that verifies",
       {SetAnswer("Success")},
       "applied, but the device did not answer the search that verifies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    sockets = {};
    sockets.clock = &clock;
    // The search, the row's exchange and the search that verifies. The last queue is empty, so
    // after a Success answer the device is not heard from again.
    sockets.preloaded = {{ReplyWith("00-1B-2C-00-00-01", "CAM", "10.77.0.11")}, c.answers, {}};
    state = std::make_unique<discovery::SearchState>();
    out.str("");
    err.str("");
    EXPECT_EQ(1, Run(plan, {"--yes", "--format", "json"}));
    const Json rows = Json::parse(out.str());
    EXPECT_EQ(c.note, rows[0]["note"]);
    // The last case counts as failed too, although its device answered Success: no search
    // confirmed the values.
    EXPECT_THAT(err.str(), HasSubstr("1 rows: 0 applied and verified, 0 unchanged, 1 failed"));
  }
}

TEST(ApplySummary, CountsEveryOutcomeInEitherLanguage) {
  using enum PlanRowStatus;
  // results[0] and results[2] have the same status and differ only in verified, which is enough to
  // put them under separate counts. The Unchanged row is counted without that flag being set.
  std::vector<PlanRowResult> results(6);
  results[0].status = Applied;
  results[0].verified = true;
  results[1].status = Unchanged;
  results[2].status = Applied;  // --no-verify
  results[3].status = NotFound;
  results[4].status = Failed;
  results[5].status = NotAttempted;
  // The first three counts are written even when they are 0, as the summaries of the command tests
  // show. The ones after them appear there only for outcomes that occurred.
  EXPECT_EQ(
      "6 rows: 1 applied and verified, 1 unchanged, 1 failed, 1 applied, not verified "
      "(--no-verify), 1 not found, 1 not attempted",
      ApplySummary(results, false));
  // The order of the outcomes is the same as in English; the numbers follow their labels.
  EXPECT_EQ(
      "6 行: 適用・確認済み 1、変更なし 1、失敗 1、適用済み・未確認 (--no-verify) 1、"
      "未検出 1、未実行 1",
      ApplySummary(results, false, text::kJapanese));
}

// The PC is 10.77.0.1/24; another host answers ARP at 10.77.0.51.
TEST_F(ApplyCommandTest, ThePreviewAsksByArpAndSaysWhereADeviceWillBeOffSubnet) {
  diagnostics.addresses = {testing::UpInterfaceAddress(2, "eth0", 10, 77, 0, 1, 24)};
  // None of the devices found has this MAC, so the answer must come from some other host. Its last
  // byte, 0x51, comes back in the note below.
  neighbours.hosts[platform::Ipv4Address::FromOctets(10, 77, 0, 51)] = {0x02, 0, 0, 0, 0, 0x51};
  // A device of the search answering at its own address is no other host.
  neighbours.hosts[platform::Ipv4Address::FromOctets(10, 77, 0, 12)] = {0x00, 0x1B, 0x2C,
                                                                        0,    0,    0x02};
  const std::string plan =
      "mac,name,ip,mask,gateway\n"
      "00:1B:2C:00:00:01,,10.77.0.51,255.255.0.0,\n"   // a live host there
      "00:1B:2C:00:00:02,,10.77.5.52,255.255.0.0,\n"   // outside eth0's /24
      "00:1B:2C:00:00:03,,10.77.0.12,255.255.0.0,\n";  // where ...:02 answers now
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "forced" : "not forced");
    sockets = {};
    sockets.clock = &clock;
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.0.11"),
                          Reply("00-1B-2C-00-00-02", "10.77.0.12"),
                          Reply("00-1B-2C-00-00-03", "10.77.0.13")}};
    state = std::make_unique<discovery::SearchState>();
    out.str("");
    err.str("");
    std::vector<std::string> flags = {"--dry-run", "--format", "json"};
    if (force) {
      flags.push_back("--force");
    }
    EXPECT_EQ(force ? 0 : 1, Run(plan, flags));
    EXPECT_EQ(1u, sockets.logs.size());  // nothing sent
    const Json rows = Json::parse(out.str());
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ(force ? "ready" : "conflict", rows[0]["status"]);
    if (!force) {
      EXPECT_EQ("10.77.0.51 answers ARP from 02:00:00:00:00:51: another host uses it",
                rows[0]["note"]);
    } else {
      EXPECT_THAT(err.str(), HasSubstr("warning: line 2: 10.77.0.51 answers ARP from "
                                       "02:00:00:00:00:51: another host uses it; sending anyway"));
    }
    EXPECT_EQ("ready", rows[1]["status"]);
    EXPECT_EQ(Json::array({"off-subnet"}), rows[1]["marks_after"]);
    EXPECT_EQ(Json::array(), rows[2]["marks_after"]);
    EXPECT_EQ("ready", rows[2]["status"]);
    EXPECT_THAT(err.str(), HasSubstr("note: off-subnet after the change"));
  }
  // The table shows the mark after the change too.
  sockets = {};
  sockets.clock = &clock;
  sockets.preloaded = {{Reply("00-1B-2C-00-00-02", "10.77.0.12")}};
  state = std::make_unique<discovery::SearchState>();
  out.str("");
  EXPECT_EQ(0, Run("mac,name,ip,mask,gateway\n00:1B:2C:00:00:02,,10.77.5.52,255.255.0.0,\n",
                   {"--dry-run"}));
  // Matched with its indent and line end, so the line must stand alone and name the interface the
  // address was compared with.
  EXPECT_THAT(out.str(), HasSubstr("    after the change: off-subnet (eth0)\n"));
  // In Japanese the table names the mark in Japanese; the JSON keeps the code.
  for (const char* format : {"table", "json"}) {
    SCOPED_TRACE(format);
    sockets = {};
    sockets.clock = &clock;
    sockets.preloaded = {{Reply("00-1B-2C-00-00-02", "10.77.0.12")}};
    state = std::make_unique<discovery::SearchState>();
    out.str("");
    EXPECT_EQ(0, Run("mac,name,ip,mask,gateway\n00:1B:2C:00:00:02,,10.77.5.52,255.255.0.0,\n",
                     {"--dry-run", "--lang", "ja", "--format", format}));
    // The table is matched by its whole Japanese line, the JSON by the quoted code, so a
    // translated code would fail here.
    EXPECT_THAT(out.str(),
                HasSubstr(std::string(format) == "table" ? "    変更後: サブネット外 (eth0)\n"
                                                         : "\"off-subnet\""));
  }
}

}  // namespace
}  // namespace netlaro::cli
