#include "discovery/search_run.h"
#include "discovery/receive_step.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "device_reply_text.h"
#include "fakes/fake_address_table.h"
#include "fakes/fake_arp_table.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_settings_file.h"
#include "fakes/fake_udp_socket.h"
#include "platform/ipv4_address.h"
#include "protocol/protocol_constants.h"
#include "support/recording_sink.h"

namespace netlaro::discovery {
namespace {

using netlaro::testing::DeviceReplyText;
using netlaro::testing::FakeArpTable;
using platform::Ipv4Address;
using platform::SocketStatus;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Kept as strings so that they compare directly with the recorded datagram bytes. A run opens with
// kReady once and repeats kGetInfo after that.
const std::string kReady(protocol::kReadyToDiscoveryRequest);
const std::string kGetInfo(protocol::kGetNetworkInfoRequest);

// The front end: records what the worker asked of it, and when.
class RecordingHost final : public SearchHost {
 public:
  RecordingHost(const netlaro::testing::FakeClock& clock, const SearchState& state)
      : clock_(clock), state_(state) {}

  void RefreshDeviceList() override {
    events.emplace_back("refresh");
    refreshTimes.push_back(clock_.Current());
    countsShown.push_back(state_.devices.count);
    if (onRefresh) {
      onRefresh(refreshTimes.size());
    }
  }
  void DeviceTableCleared() override { events.emplace_back("cleared"); }
  void SearchBegan() override { events.emplace_back("began"); }
  void SearchEnded() override { events.emplace_back("ended"); }

  std::vector<std::string> events;
  std::vector<std::uint64_t> refreshTimes;
  std::vector<int> countsShown;                // device count at each refresh
  std::function<void(std::size_t)> onRefresh;  // given the number of refreshes so far

 private:
  // Both refer to objects of the fixture, which must outlive the host; the count is read live at
  // each refresh.
  const netlaro::testing::FakeClock& clock_;
  const SearchState& state_;
};

class SearchRunTest : public ::testing::Test {
 protected:
  // Far from zero, so that a schedule measured from zero shows.
  static constexpr std::uint64_t kStart = 7'000'000'123;
  // Must be the path beside the program file named below: /opt/corvane/netlaro leads to
  // /opt/corvane/tool.ini. If only one of the two changes, the settings of a test are no longer
  // found.
  static constexpr const char* kIniPath = "/opt/corvane/tool.ini";

  static platform::Ipv4Address InterfaceAddress(int i) {
    return Ipv4Address::FromOctets(10, static_cast<std::uint8_t>(77 + i), 0, 1);
  }

  // Row i gets interface index 20 + i, the number that the ARP flushes are expected to name.
  void UseInterfaces(int count) {
    std::vector<platform::AddressRow> rows;
    for (int i = 0; i < count; ++i) {
      rows.push_back({static_cast<std::uint32_t>(20 + i), InterfaceAddress(i), 0});
    }
    addresses.rows = rows;
  }

  // An empty argument leaves its key out instead of storing empty text, so the search uses its
  // default for it: 3 times, or an interval of 1000.
  void UseSettings(const std::string& times, const std::string& interval) {
    settingsFile.existingPath = kIniPath;
    if (!times.empty()) {
      settingsFile.values[{"CONFIG", "SEARCH_TIMES"}] = times;
    }
    if (!interval.empty()) {
      settingsFile.values[{"CONFIG", "SEARCH_INTERVAL"}] = interval;
    }
  }

  // Waits on the sockets pass on the same fake clock that times the requests, so a run of minutes
  // takes no real time.
  void SetUp() override { sockets.clock = &clock; }

  // The Search command as the window runs it: tool.ini read, then the start.
  StartOutcome Start() {
    SearchSettings settings;
    ReadSearchSettings(settings, settingsFile, program);
    return StartSearch(state, settings, platform, host);
  }

  void RunSearch() {
    ASSERT_EQ(StartOutcome::Ready, Start());
    SearchWorker(state, platform, host);
  }

  // Times of the requests, from the start: every refresh but the last follows one.
  std::vector<std::uint64_t> RequestTimes() const {
    std::vector<std::uint64_t> times;
    // Written as i + 1 < size because size() - 1 would wrap around to a huge number when there was
    // no refresh.
    for (std::size_t i = 0; i + 1 < host.refreshTimes.size(); ++i) {
      times.push_back(host.refreshTimes[i] - kStart);
    }
    return times;
  }
  // Needs a run that has read the clock at least once, since back() on an empty list is undefined.
  std::uint64_t LastCycleTime() const { return clock.readings.back() - kStart; }

  std::vector<std::string> SentBy(std::size_t socket) const {
    std::vector<std::string> texts;
    for (const auto& sent : sockets.logs.at(socket)->sent) {
      texts.push_back(sent.bytes);
    }
    return texts;
  }

  netlaro::testing::FakeUdpSocketFactory sockets;
  netlaro::testing::FakeAddressTable addresses;
  FakeArpTable arp;
  netlaro::testing::FakeSettingsFile settingsFile;
  netlaro::testing::FakeProgramFile program{"/opt/corvane/netlaro"};
  netlaro::testing::FakeClock clock{kStart};
  netlaro::testing::RecordingSink diagnostics;
  SearchPlatform platform{sockets, addresses, arp, clock, diagnostics};
  SearchState state;
  RecordingHost host{clock, state};
};

TEST_F(SearchRunTest, StartPreparesTablesAndEndpointsBeforeTheWorker) {
  UseInterfaces(2);
  UseSettings("5", "2000");
  state.devices.count = 2;
  state.devices.records[1].ip[0] = '1';
  state.interfaces.entries[6].endpoint.udpSocket = sockets.CreateUdpSocket();  // left over

  ASSERT_EQ(StartOutcome::Ready, Start());

  EXPECT_THAT(host.events, ElementsAre("began", "cleared"));
  EXPECT_EQ(5, state.settings.searchTimes);
  EXPECT_EQ(2000, state.settings.searchInterval);
  EXPECT_EQ(0, state.devices.count);
  EXPECT_EQ('\0', state.devices.records[1].ip[0]);
  EXPECT_TRUE(sockets.logs[0]->closed);
  EXPECT_EQ(nullptr, state.interfaces.entries[6].endpoint.udpSocket);
  EXPECT_THAT(arp.operations, ElementsAre(FakeArpTable::Flush(20), FakeArpTable::Flush(21)));

  ASSERT_EQ(3u, sockets.logs.size());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto& log = *sockets.logs[static_cast<std::size_t>(i) + 1];
    EXPECT_THAT(log.steps, ElementsAre("nonblocking", "ttl", "bind", "join", "rcvbuf"));
    EXPECT_EQ(1 << 20, log.receiveBufferSize);
    EXPECT_EQ(InterfaceAddress(i), log.boundAddress);
    EXPECT_EQ(80, log.boundPort);
    EXPECT_THAT(log.sent, IsEmpty());
    const LocalInterface& entry = state.interfaces.entries[static_cast<std::size_t>(i)];
    EXPECT_NE(nullptr, entry.endpoint.udpSocket);
    EXPECT_EQ(SocketStatus::Ok, entry.setup.bind);
    EXPECT_EQ(SocketStatus::Ok, entry.setup.membership);
  }
}

// The settings are the caller's: the command line puts its flags over tool.ini's.
TEST_F(SearchRunTest, StartTakesTheSettingsItIsGivenAndReadsNoFile) {
  UseInterfaces(1);
  UseSettings("5", "2000");

  ASSERT_EQ(
      StartOutcome::Ready,
      StartSearch(state, SearchSettings{.searchTimes = 7, .searchInterval = 4000}, platform, host));

  EXPECT_EQ(7, state.settings.searchTimes);
  EXPECT_EQ(4000, state.settings.searchInterval);
  EXPECT_THAT(settingsFile.reads, IsEmpty());
}

TEST_F(SearchRunTest, FailedSocketCreationClosesWhatWasCreatedAndEndsTheSearch) {
  UseInterfaces(3);
  sockets.failCreationAt = 2;

  EXPECT_EQ(StartOutcome::SocketCreationFailed, Start());

  EXPECT_THAT(host.events, ElementsAre("began", "ended"));
  ASSERT_EQ(2u, sockets.logs.size());
  for (const auto& log : sockets.logs) {
    EXPECT_THAT(log->steps, ElementsAre("close"));  // never configured
  }
  for (const LocalInterface& entry : state.interfaces.entries) {
    EXPECT_EQ(nullptr, entry.endpoint.udpSocket);
  }
}

// A failed setup step is noted in the entry but does not take the endpoint out of the search: it
// still sends all four requests, receives the reply and is closed at the end.
TEST_F(SearchRunTest, EndpointWhoseBindJoinOrQueueSizeFailedStaysInUse) {
  UseInterfaces(1);
  sockets.faults.bind = SocketStatus::PermissionDenied;
  sockets.faults.join = SocketStatus::Failed;
  sockets.faults.receiveBuffer = SocketStatus::PermissionDenied;
  sockets.preloaded = {{DeviceReplyText("10.77.0.20", "00:11:22:33:44:55")}};

  RunSearch();

  EXPECT_EQ(SocketStatus::PermissionDenied, state.interfaces.entries[0].setup.bind);
  EXPECT_EQ(SocketStatus::Failed, state.interfaces.entries[0].setup.membership);
  EXPECT_THAT(SentBy(0), ElementsAre(kReady, kGetInfo, kGetInfo, kGetInfo));
  EXPECT_EQ(1, state.devices.count);
  EXPECT_TRUE(sockets.logs[0]->closed);
}

struct ScheduleCase {
  const char* name;
  std::string searchTimes;     // empty: no such key
  std::string searchInterval;  // empty: no such key
  // Added to the clock on top of each pause: with 7, a pause of 10 makes a cycle of 17 ms.
  std::uint32_t extraCycleCost;
  std::vector<std::uint64_t> requestTimes;  // from the start
  std::uint64_t lastCycleTime;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then show the case name instead of raw bytes.
void PrintTo(const ScheduleCase& c, std::ostream* out) {
  *out << c.name;
}

class SearchScheduleTest : public SearchRunTest,
                           public ::testing::WithParamInterface<ScheduleCase> {};

// Cycles of at most 10 ms, the last pause before a step cut short: a wait of
// 1000 ms ends in the cycle at 1001, never at 1000.
TEST_P(SearchScheduleTest, SendsAndEndsInTheFirstCycleStrictlyPastEachWait) {
  const ScheduleCase& c = GetParam();
  UseInterfaces(2);
  if (!c.searchTimes.empty() || !c.searchInterval.empty()) {
    UseSettings(c.searchTimes, c.searchInterval);
  }
  clock.extraPerSleep = c.extraCycleCost;

  RunSearch();

  EXPECT_THAT(RequestTimes(), ElementsAreArray(c.requestTimes));
  EXPECT_EQ(c.lastCycleTime, LastCycleTime());
  // No pause is longer than a cycle; with nothing arriving each one waits on
  // both endpoints for its whole length.
  ASSERT_FALSE(sockets.waits.empty());
  for (const auto& wait : sockets.waits) {
    EXPECT_LE(wait.timeout, 10u);
    EXPECT_EQ(wait.timeout, wait.waited);
    EXPECT_EQ(2u, wait.sockets);
  }
  for (std::size_t socket = 0; socket < 2; ++socket) {
    SCOPED_TRACE(socket);
    std::vector<std::string> expected(c.requestTimes.size(), kGetInfo);
    expected.front() = kReady;
    EXPECT_THAT(SentBy(socket), ElementsAreArray(expected));
    // Only the first cycle tries to receive: every later pause found nothing waiting.
    EXPECT_EQ(1, sockets.logs[socket]->receiveCalls);
    EXPECT_TRUE(sockets.logs[socket]->closed);
    EXPECT_THAT(sockets.logs[socket]->leftOn,
                ElementsAre(InterfaceAddress(static_cast<int>(socket))));
  }
  ASSERT_EQ(c.requestTimes.size() + 4, host.events.size());  // began, cleared, refreshes, ended
  EXPECT_EQ("refresh", host.events[host.events.size() - 2]);
  EXPECT_EQ("ended", host.events.back());
}

// The wait after the first request is 1000 whatever the interval is; the setting applies from the
// second request on. With interval 5000 and two times, the requests go out at 0, 1001 and 1001 +
// 5001 = 6002, and the run ends at 6002 + 5001 = 11003. In SlowCycles, 58 cycles of 17 ms reach
// only 986, so the 59th, at 1003, is the first past 1000.
INSTANTIATE_TEST_SUITE_P(
    Settings, SearchScheduleTest,
    ::testing::Values(
        ScheduleCase{"NoSettingsFile", "", "", 0, {0, 1001, 2002, 3003}, 4004},
        ScheduleCase{"OneRequestEvery5000", "1", "5000", 0, {0, 1001}, 6002},
        ScheduleCase{"TwoRequestsEvery5000", "2", "5000", 0, {0, 1001, 6002}, 11003},
        ScheduleCase{"Interval60000", "", "60000", 0, {0, 1001, 61002, 121003}, 181004},
        ScheduleCase{"TimesZeroReadsOne", "0", "", 0, {0, 1001}, 2002},
        ScheduleCase{"TimesNegativeReadsOne", "-4", "", 0, {0, 1001}, 2002},
        ScheduleCase{"TimesTextReadsOne", "often", "", 0, {0, 1001}, 2002},
        ScheduleCase{"Interval500ReadsMinimum", "", "500", 0, {0, 1001, 2002, 3003}, 4004},
        ScheduleCase{"Interval70000ReadsMaximum", "1", "70000", 0, {0, 1001}, 61002},
        // 17 ms cycles: the waits are measured on the clock, not counted in cycles.
        ScheduleCase{"SlowCycles", "", "", 7, {0, 1003, 2006, 3009}, 4012}),
    [](const ::testing::TestParamInfo<ScheduleCase>& param) { return param.param.name; });

// 150 is cut to 99, and the opening kReady makes it 100 requests. The last one goes out at 99 *
// 1001 = 99099, and the run ends one more wait later, at 100100.
TEST_F(SearchRunTest, SearchTimesAboveTheRangeSendNinetyNineGetNetworkInfo) {
  UseInterfaces(1);
  UseSettings("150", "");
  RunSearch();
  const std::vector<std::uint64_t> times = RequestTimes();
  ASSERT_EQ(100u, times.size());
  EXPECT_EQ(99099u, times.back());
  EXPECT_EQ(100100u, LastCycleTime());
}

TEST_F(SearchRunTest, CancelEndsTheRunWithinOneCycleAndKeepsTheDevicesFound) {
  UseInterfaces(2);
  sockets.preloaded = {{DeviceReplyText("10.77.0.20", "00:11:22:33:44:55")}};
  host.onRefresh = [this](std::size_t refreshes) {
    if (refreshes == 2) {
      CancelSearch(state);
    }
  };

  RunSearch();

  EXPECT_THAT(RequestTimes(), ElementsAre(0, 1001));
  EXPECT_EQ(1001u, LastCycleTime());
  EXPECT_EQ(1, state.devices.count);
  EXPECT_EQ(1, host.countsShown.back());
  for (std::size_t socket = 0; socket < 2; ++socket) {
    EXPECT_THAT(SentBy(socket), ElementsAre(kReady, kGetInfo));
    EXPECT_TRUE(sockets.logs[socket]->closed);
  }
  EXPECT_EQ("ended", host.events.back());
  for (const LocalInterface& entry : state.interfaces.entries) {
    EXPECT_EQ(nullptr, entry.endpoint.udpSocket);
  }
}

// StartSearch resets the cancel flag, so a press that is left from before does not cut the new run
// short. The reset belongs there and not in the worker, which would otherwise wipe out a press
// made after the start.
TEST_F(SearchRunTest, CancelBeforeTheSearchCommandIsClearedByIt) {
  UseInterfaces(1);
  CancelSearch(state);
  RunSearch();
  EXPECT_THAT(RequestTimes(), ElementsAre(0, 1001, 2002, 3003));
  EXPECT_FALSE(state.cancelRequested.load());
}

// The Cancel button is live from the Search command on, before the worker's
// first cycle: a press in that gap ends the run at that cycle, not after the
// whole schedule.
TEST_F(SearchRunTest, CancelBetweenTheSearchCommandAndTheWorkerEndsTheFirstCycle) {
  UseInterfaces(1);
  ASSERT_EQ(StartOutcome::Ready, Start());
  CancelSearch(state);
  SearchWorker(state, platform, host);
  EXPECT_THAT(RequestTimes(), ElementsAre(0));
  EXPECT_EQ(0u, LastCycleTime());
  EXPECT_TRUE(sockets.logs[0]->closed);
  EXPECT_EQ("ended", host.events.back());
}

TEST_F(SearchRunTest, TakesEveryWaitingDatagramOfEachInterfaceInACycle) {
  UseInterfaces(2);
  // The outer list goes by socket in order of creation, the inner one by order of arrival.
  sockets.preloaded = {
      {DeviceReplyText("10.77.0.20", "00:11:22:33:44:55"),
       DeviceReplyText("10.77.0.21", "00:11:22:33:44:56")},
      {DeviceReplyText("10.78.0.20", "00:11:22:33:44:57")},
  };
  std::vector<int> countAfterCycle;
  // Samples the table once per pause, so the first entry shows what the first cycle alone took in:
  // two replies from one link and one from the other.
  clock.onSleep = [&] { countAfterCycle.push_back(state.devices.count); };

  RunSearch();

  ASSERT_FALSE(countAfterCycle.empty());
  EXPECT_EQ(3, countAfterCycle.front());
  EXPECT_STREQ("10.77.0.20", state.devices.records[0].ip);
  EXPECT_STREQ("10.77.0.21", state.devices.records[1].ip);
  EXPECT_STREQ("10.78.0.20", state.devices.records[2].ip);
}

struct EarlyReplyCase {
  const char* name;
  // The times fall between cycle starts, so that a pause really is interrupted: 504 lies in the
  // pause from 500 to 510, 995 in the one from 990 to 1000, and 1003 in the one that begins at
  // 1001.
  std::uint64_t arrival;  // from the start, on the second interface
};

void PrintTo(const EarlyReplyCase& c, std::ostream* out) {
  *out << c.name;
}

class SearchEarlyReplyTest : public SearchRunTest,
                             public ::testing::WithParamInterface<EarlyReplyCase> {};

// A reply ends the pause at once and is taken by the next cycle; the requests
// still go out at their times.
TEST_P(SearchEarlyReplyTest, AReplyWakesTheWorkerBeforeTheCycleIsUp) {
  const EarlyReplyCase& c = GetParam();
  UseInterfaces(2);
  ASSERT_EQ(StartOutcome::Ready, Start());
  sockets.logs[1]->arrivals.emplace(kStart + c.arrival,
                                    DeviceReplyText("10.78.0.20", "00:11:22:33:44:57"));
  std::vector<std::uint64_t> tableFilledAt;  // the time of the cycle that took the reply
  clock.onSleep = [&] {
    if (state.devices.count == 1 && tableFilledAt.empty()) {
      tableFilledAt.push_back(clock.Current() - sockets.waits.back().waited - kStart);
    }
  };

  SearchWorker(state, platform, host);

  EXPECT_EQ(1, std::count_if(sockets.waits.begin(), sockets.waits.end(),
                             [](const auto& wait) { return wait.waited < wait.timeout; }));
  // Taken in the cycle that the reply started, not when the pause was up.
  EXPECT_THAT(tableFilledAt, ElementsAre(c.arrival));
  EXPECT_THAT(RequestTimes(), ElementsAre(0, 1001, 2002, 3003));
  EXPECT_STREQ("10.78.0.20", state.devices.records[0].ip);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, SearchEarlyReplyTest,
                         ::testing::Values(EarlyReplyCase{"BetweenRequests", 504},
                                           EarlyReplyCase{"JustBeforeARequest", 995},
                                           EarlyReplyCase{"JustAfterARequest", 1003}),
                         [](const ::testing::TestParamInfo<EarlyReplyCase>& param) {
                           return param.param.name;
                         });

TEST_F(SearchRunTest, AFloodOnOneInterfaceIsTakenInBoundedPortions) {
  UseInterfaces(2);
  // The 300 datagrams must exceed the limit for one cycle but not for two, so the test works only
  // while kMaxDatagramsPerInterfacePerCycle is between 150 and 299.
  sockets.preloaded = {std::deque<std::string>(300, "flood"),
                       {DeviceReplyText("10.78.0.20", "00:11:22:33:44:57")}};
  std::vector<std::size_t> waitingAfterCycle;
  std::vector<int> countAfterCycle;
  clock.onSleep = [&] {
    waitingAfterCycle.push_back(sockets.logs[0]->waiting.size());
    countAfterCycle.push_back(state.devices.count);
  };

  RunSearch();

  ASSERT_GE(waitingAfterCycle.size(), 2u);
  EXPECT_EQ(300u - kMaxDatagramsPerInterfacePerCycle, waitingAfterCycle[0]);
  EXPECT_EQ(0u, waitingAfterCycle[1]);
  // What was left waiting ends the pause at once.
  EXPECT_EQ(0u, sockets.waits.at(0).waited);
  EXPECT_EQ(10u, sockets.waits.at(1).waited);
  // The other interface is served in the same cycle all the same.
  EXPECT_EQ(1, countAfterCycle[0]);
}

TEST_F(SearchRunTest, ListShowsTheTableAsAtEachRequestAndADeviceAnsweringEverywhereOnce) {
  UseInterfaces(2);
  // The device answers each GetNetworkInfo on both links, a few cycles later.
  host.onRefresh = [this](std::size_t refreshes) {
    // Refreshes 2 to 4 follow the three kGetInfo requests; the first follows kReady and the fifth
    // closes the run, so neither gets an answer.
    if (refreshes >= 2 && refreshes <= 4) {
      for (const auto& log : sockets.logs) {
        log->waiting.push_back(DeviceReplyText("10.77.0.20", "00:11:22:33:44:55"));
      }
    }
  };
  RunSearch();
  EXPECT_EQ(1, state.devices.count);
  // The answer to the request at 1001 is queued only after that refresh has noted its count, so
  // the device first shows at 2002. Both links deliver the same address and MAC, and the count
  // stays at 1.
  EXPECT_THAT(host.countsShown, ElementsAre(0, 0, 1, 1, 1));
}

TEST_F(SearchRunTest, WithoutInterfacesTheWholeScheduleRunsAndNothingIsSent) {
  addresses.rows = std::vector<platform::AddressRow>{{1, Ipv4Address::FromOctets(127, 0, 0, 1), 0}};
  RunSearch();
  EXPECT_THAT(RequestTimes(), ElementsAre(0, 1001, 2002, 3003));
  EXPECT_EQ(4004u, LastCycleTime());
  EXPECT_THAT(sockets.logs, IsEmpty());
  EXPECT_THAT(arp.operations, IsEmpty());
  EXPECT_EQ(0, state.devices.count);
  EXPECT_THAT(host.countsShown, Each(0));
  EXPECT_EQ("ended", host.events.back());
}

TEST_F(SearchRunTest, ReplyDiagnosticsGoToThePlatformSink) {
  UseInterfaces(1);
  // The value after Result is absent, so this is not valid JSON: the reply adds no device and
  // leaves exactly one line in the sink.
  sockets.preloaded = {{R"({"Function":"GetNetworkInfo","Result":}})"}};
  RunSearch();
  EXPECT_EQ(0, state.devices.count);
  EXPECT_EQ(1u, diagnostics.lines.size());
}

}  // namespace
}  // namespace netlaro::discovery
