#include "settings/set_network_info_exchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "discovery/device_reply_text.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_udp_socket.h"
#include "protocol/diagnostic_sink.h"
#include "protocol/protocol_constants.h"

namespace netlaro::settings {
namespace {

using platform::SocketStatus;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Eq;

constexpr std::string_view kRequest = R"({"Function":"SetNetworkInfo","Params":{}})";

std::string Answer(std::string function, std::string result) {
  testing::ReplyFields fields;
  fields.function = std::move(function);
  fields.result = std::move(result);
  return testing::ReplyText(fields);
}

// Three interfaces, 10.77.1.1, 10.77.2.1 and 10.77.3.1.
discovery::InterfaceTable ThreeInterfaces() {
  discovery::InterfaceTable table;
  table.count = 3;
  for (int i = 0; i < 3; ++i) {
    table.entries[static_cast<std::size_t>(i)].ifIndex = static_cast<std::uint32_t>(i + 2);
    table.entries[static_cast<std::size_t>(i)].address =
        platform::Ipv4Address::FromOctets(10, 77, static_cast<std::uint8_t>(i + 1), 1);
  }
  return table;
}

class ExchangeTest : public ::testing::Test {
 protected:
  ExchangeTest() { sockets.clock = &clock; }

  bool Exchange() { return ExchangeSetNetworkInfo(kRequest, interfaces, sockets, clock, sink); }

  discovery::InterfaceTable interfaces = ThreeInterfaces();
  testing::FakeUdpSocketFactory sockets;
  testing::FakeClock clock;
  protocol::SilentSink sink;
};

// The command line names the interface the device answered on: it goes first,
// the others follow in table order; an address in no entry keeps the table order.
TEST_F(ExchangeTest, AFirstInterfaceGoesFirstAndTheOthersKeepTheirOrder) {
  const auto address = [this](std::size_t i) { return interfaces.entries[i].address; };
  const std::pair<platform::Ipv4Address, std::vector<std::size_t>> cases[] = {
      {address(2), {2, 0, 1}},
      {address(1), {1, 0, 2}},
      {platform::Ipv4Address::FromOctets(10, 77, 9, 1), {0, 1, 2}},
      {{}, {0, 1, 2}},
  };
  for (const auto& [first, order] : cases) {
    SCOPED_TRACE(platform::IPv4ToText(first));
    sockets = {};
    sockets.clock = &clock;
    EXPECT_FALSE(ExchangeSetNetworkInfo(kRequest, interfaces, sockets, clock, sink, first));
    ASSERT_EQ(3u, sockets.logs.size());  // silent everywhere: every interface tried once
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(std::optional(address(order[i])), sockets.logs[i]->boundAddress);
    }
  }
}

TEST_F(ExchangeTest, NoInterfaceSendsNothing) {
  interfaces.count = 0;
  // The result is false, as for silence, but no time passes.
  EXPECT_FALSE(Exchange());
  EXPECT_TRUE(sockets.logs.empty());
  EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(ExchangeTest, SilentFirstInterfaceThenSuccessOnTheSecond) {
  sockets.preloaded = {{}, {Answer("SetNetworkInfo", "Success")}};
  EXPECT_TRUE(Exchange());

  ASSERT_EQ(2u, sockets.logs.size());  // the third interface is not tried
  EXPECT_EQ(2000u, clock.Current());   // the silent one's whole time, and no more
  ASSERT_FALSE(sockets.waits.empty());
  EXPECT_EQ(2000u, sockets.waits[0].timeout);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const testing::FakeSocketLog& log = *sockets.logs[i];
    // The join comes before the send, so the socket is ready for an answer as soon as the request
    // is out. Leaving and closing follow on the silent socket as well as on the answered one.
    EXPECT_THAT(log.steps,
                ElementsAre("nonblocking", "ttl", "bind", "join", "send", "leave", "close"));
    // A multicast TTL of 1 keeps the request on the local network, as routers do not pass it on.
    EXPECT_EQ(std::optional<int>(1), log.ttl);
    EXPECT_EQ(interfaces.entries[i].address, log.boundAddress);
    EXPECT_EQ(std::optional<std::uint16_t>(80), log.boundPort);
    EXPECT_THAT(log.joinedOn, ElementsAre(interfaces.entries[i].address));
    ASSERT_EQ(1u, log.sent.size());
    EXPECT_EQ(kRequest, log.sent[0].bytes);  // without a terminating zero
    EXPECT_EQ(protocol::DeviceGroup, log.sent[0].address);
    EXPECT_EQ(80, log.sent[0].port);
  }
}

TEST_F(ExchangeTest, AFailureAnswerStopsAtOnce) {
  sockets.preloaded = {{Answer("SetNetworkInfo", "Failure")}};
  EXPECT_FALSE(Exchange());
  // A refusal is an answer too: the other two interfaces are not asked.
  EXPECT_EQ(1u, sockets.logs.size());
  EXPECT_TRUE(clock.sleeps.empty());
  EXPECT_TRUE(sockets.logs[0]->closed);
}

// Other datagrams waiting cost no time: the answer behind them counts at once.
TEST_F(ExchangeTest, OtherDatagramsAreSkippedWithoutAPause) {
  std::deque<std::string> flood(25, Answer("GetNetworkInfo", "Success"));
  flood.push_front("not a reply");
  flood.push_back(Answer("SetNetworkInfo", "Success"));
  sockets.preloaded = {flood};
  EXPECT_TRUE(Exchange());
  // One unreadable datagram, 25 answers to another function and the awaited answer make 27 reads.
  EXPECT_EQ(27, sockets.logs[0]->receiveCalls);
  EXPECT_EQ(0u, clock.Current());
}

// An answer ends the wait when it arrives, not at the end of a polling step.
TEST_F(ExchangeTest, AnAnswerEndsTheWaitAtOnce) {
  // The 3 is the arrival time in milliseconds on the fake clock. The wait ends there, not at the
  // 2000 it may last.
  sockets.arrivalsAhead = {{{3, Answer("SetNetworkInfo", "Success")}}};
  EXPECT_TRUE(Exchange());
  EXPECT_EQ(3u, clock.Current());
  EXPECT_EQ(1u, sockets.logs.size());
}

TEST_F(ExchangeTest, AFailedSetupStepEndsTheExchange) {
  struct Case {
    const char* step;
    testing::FakeSocketFaults faults;
    std::size_t sends;
  };
  // A failed send still counts as one in the log, because the fake records the attempt; the
  // earlier steps fail before anything is sent.
  const Case cases[] = {
      {"nonblocking", {.nonBlocking = SocketStatus::Failed}, 0},
      {"ttl", {.ttl = SocketStatus::Failed}, 0},
      {"bind", {.bind = SocketStatus::AddressInUse}, 0},
      {"send", {.send = SocketStatus::Failed}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    testing::FakeUdpSocketFactory failing;
    failing.faults = c.faults;
    // A good answer lies ready, so an exchange that went on after the failed step would return
    // true.
    failing.preloaded = {{Answer("SetNetworkInfo", "Success")}};
    EXPECT_FALSE(ExchangeSetNetworkInfo(kRequest, interfaces, failing, clock, sink));
    ASSERT_EQ(1u, failing.logs.size());  // no further interface
    EXPECT_TRUE(failing.logs[0]->closed);
    EXPECT_EQ(c.sends, failing.logs[0]->sent.size());
    EXPECT_EQ(0, failing.logs[0]->receiveCalls);
  }
}

TEST_F(ExchangeTest, AFailedCreationEndsTheExchange) {
  // Counted from 0. The first interface stays silent and its socket is logged, while the refused
  // one is not. A single refusal shows that the third interface was not tried.
  sockets.failCreationAt = 1;  // the second interface's socket
  sockets.preloaded = {{}, {Answer("SetNetworkInfo", "Success")}};
  EXPECT_FALSE(Exchange());
  EXPECT_EQ(1u, sockets.logs.size());
  EXPECT_EQ(1, sockets.refusedCreations);
}

TEST_F(ExchangeTest, AFailedJoinIsIgnored) {
  // Group membership is needed to receive what is sent to the group, not to send to it, so the
  // request still goes out and its answer counts.
  sockets.faults.join = SocketStatus::Failed;
  sockets.preloaded = {{Answer("SetNetworkInfo", "Success")}};
  EXPECT_TRUE(Exchange());
}

}  // namespace
}  // namespace netlaro::settings
