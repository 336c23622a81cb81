/*
 * Checks how a multicast endpoint is set up, used and closed, with a fake socket factory in place
 * of the network. A test sets the faults it wants on the factory, then either calls
 * CreateEndpointSocket and ConfigureEndpoint in turn or lets OpenMulticastEndpoint do the whole
 * work. What happened is read from two sides: the status and error number of each step in the
 * EndpointSetup, and the log that the factory keeps for a socket. The two failure policies differ
 * in whether the steps after a required failure still run.
 */
#include "protocol/multicast_endpoint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes/fake_udp_socket.h"
#include "protocol/protocol_constants.h"

namespace netlaro::protocol {
namespace {

using platform::Ipv4Address;
using platform::SocketStatus;
using ::testing::ElementsAre;

constexpr Ipv4Address kLocal = Ipv4Address::FromOctets(10, 77, 1, 1);

// ElementsAre pins the steps exactly: a step added, dropped or moved fails the test, not just a
// wrong result.
TEST(MulticastEndpoint, OpensInTheOrderTheProtocolNeeds) {
  netlaro::testing::FakeUdpSocketFactory factory;
  MulticastEndpoint endpoint;
  ASSERT_TRUE(CreateEndpointSocket(endpoint, factory));
  const EndpointSetup setup =
      ConfigureEndpoint(endpoint, kLocal, EndpointFailurePolicy::RunEveryStep);
  EXPECT_TRUE(RequiredStepsSucceeded(setup));
  // RequiredStepsSucceeded does not cover joining the group, as the policy table below shows, so
  // the membership is checked by itself.
  EXPECT_EQ(SocketStatus::Ok, setup.membership);

  // The log is reached through the factory, not the socket, so it can still be read after the
  // endpoint has given up its socket at the end of this test.
  const auto& log = *factory.logs.at(0);
  EXPECT_THAT(log.steps, ElementsAre("nonblocking", "ttl", "bind", "join"));
  EXPECT_EQ(1, log.ttl);
  EXPECT_EQ(kLocal, log.boundAddress);
  EXPECT_EQ(80, log.boundPort);
  EXPECT_THAT(log.joinedOn, ElementsAre(kLocal));
  // Two groups are in play: requests go out to DeviceGroup, while the endpoint joins
  // ControllerGroup.
  EXPECT_EQ(DeviceGroup, endpoint.destination.address);
  EXPECT_EQ(80, endpoint.destination.port);
  EXPECT_EQ(ControllerGroup, endpoint.membership.group);
  EXPECT_EQ(kLocal, endpoint.membership.interfaceAddress);

  ASSERT_EQ(SocketStatus::Ok, SendRequest(endpoint, kGetNetworkInfoRequest));
  ASSERT_EQ(1u, log.sent.size());
  EXPECT_EQ(std::string(kGetNetworkInfoRequest), log.sent[0].bytes);
  EXPECT_EQ(DeviceGroup, log.sent[0].address);

  // Closing leaves the group on the interface that was joined, then closes the socket as the last
  // step, then clears the pointer.
  CloseMulticastEndpoint(endpoint);
  EXPECT_EQ(nullptr, endpoint.udpSocket);
  EXPECT_THAT(log.leftOn, ElementsAre(kLocal));
  EXPECT_EQ("close", log.steps.back());
}

TEST(MulticastEndpoint, FailedCreationLeavesNoSocket) {
  netlaro::testing::FakeUdpSocketFactory factory;
  // Creations are counted from 0, so this makes the very first one fail.
  factory.failCreationAt = 0;
  MulticastEndpoint endpoint;
  EXPECT_FALSE(CreateEndpointSocket(endpoint, factory));
  EXPECT_EQ(nullptr, endpoint.udpSocket);
}

TEST(MulticastEndpoint, SearchPolicyRunsEveryStepDespiteFailures) {
  netlaro::testing::FakeUdpSocketFactory factory;
  factory.faults.nonBlocking = SocketStatus::Failed;
  // The two numbers differ so that a mix-up shows. The steps run as non-blocking (22), ttl
  // (succeeds), bind (98), join (succeeds), which must be reported as 22, 0, 98, 0.
  factory.errorNumbers.nonBlocking = 22;
  factory.faults.bind = SocketStatus::AddressInUse;
  factory.errorNumbers.bind = 98;
  MulticastEndpoint endpoint;
  ASSERT_TRUE(CreateEndpointSocket(endpoint, factory));
  const EndpointSetup setup =
      ConfigureEndpoint(endpoint, kLocal, EndpointFailurePolicy::RunEveryStep);
  EXPECT_FALSE(RequiredStepsSucceeded(setup));
  EXPECT_EQ(SocketStatus::AddressInUse, setup.bind);
  // Each failed step keeps its own number; a step that succeeded after a
  // failure has none, though the socket still holds the earlier one.
  EXPECT_EQ(22, setup.errors.nonBlocking);
  EXPECT_EQ(0, setup.errors.multicastTtl);
  EXPECT_EQ(98, setup.errors.bind);
  EXPECT_EQ(0, setup.errors.membership);
  EXPECT_THAT(factory.logs[0]->steps, ElementsAre("nonblocking", "ttl", "bind", "join"));
  // The endpoint stays in use: requests still go out.
  EXPECT_EQ(SocketStatus::Ok, SendRequest(endpoint, kGetNetworkInfoRequest));
  EXPECT_EQ(DeviceGroup, factory.logs[0]->sent.at(0).address);
}

TEST(MulticastEndpoint, ExchangePolicyStopsAtTheFirstRequiredFailure) {
  struct Case {
    const char* name;
    netlaro::testing::FakeSocketFaults faults;
    std::vector<std::string> steps;
    bool usable;
  };
  // A failing step is logged too, so each list ends with the step that failed: when ttl fails,
  // "ttl" is there but "bind" is not. A failed join is the last step anyway and leaves the
  // endpoint usable.
  const Case cases[] = {
      {"non-blocking fails", {.nonBlocking = SocketStatus::Failed}, {"nonblocking"}, false},
      {"ttl fails", {.ttl = SocketStatus::Failed}, {"nonblocking", "ttl"}, false},
      {"bind refused",
       {.bind = SocketStatus::PermissionDenied},
       {"nonblocking", "ttl", "bind"},
       false},
      {"join fails, which is ignored",
       {.join = SocketStatus::Failed},
       {"nonblocking", "ttl", "bind", "join"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new factory for each row, so that logs[0] is the socket of this row.
    netlaro::testing::FakeUdpSocketFactory factory;
    factory.faults = c.faults;
    MulticastEndpoint endpoint;
    ASSERT_TRUE(CreateEndpointSocket(endpoint, factory));
    const EndpointSetup setup =
        ConfigureEndpoint(endpoint, kLocal, EndpointFailurePolicy::StopAtFirstRequiredFailure);
    EXPECT_EQ(c.usable, RequiredStepsSucceeded(setup));
    EXPECT_EQ(c.steps, factory.logs[0]->steps);
  }
}

// Unlike ConfigureEndpoint, which leaves a failed endpoint its socket, opening in one go must
// leave either a usable socket or a null pointer.
TEST(MulticastEndpoint, OpeningInOneGoClosesASocketThatCannotServe) {
  {
    netlaro::testing::FakeUdpSocketFactory factory;
    MulticastEndpoint endpoint;
    EXPECT_TRUE(OpenMulticastEndpoint(endpoint, factory, kLocal));
    EXPECT_NE(nullptr, endpoint.udpSocket);
  }
  {
    netlaro::testing::FakeUdpSocketFactory factory;
    factory.faults.bind = SocketStatus::AddressInUse;
    MulticastEndpoint endpoint;
    EXPECT_FALSE(OpenMulticastEndpoint(endpoint, factory, kLocal));
    EXPECT_EQ(nullptr, endpoint.udpSocket);
    // The socket had been created before bind failed, so it must also have been closed, not just
    // forgotten.
    EXPECT_TRUE(factory.logs.at(0)->closed);
  }
  {
    netlaro::testing::FakeUdpSocketFactory factory;
    factory.failCreationAt = 0;
    MulticastEndpoint endpoint;
    EXPECT_FALSE(OpenMulticastEndpoint(endpoint, factory, kLocal));
    EXPECT_EQ(nullptr, endpoint.udpSocket);
  }
}

// A failed leave must not end the closing early, or the socket would stay open.
TEST(MulticastEndpoint, CloseGoesOnWhenLeavingTheGroupFails) {
  netlaro::testing::FakeUdpSocketFactory factory;
  factory.faults.leave = SocketStatus::Failed;
  MulticastEndpoint endpoint;
  ASSERT_TRUE(CreateEndpointSocket(endpoint, factory));
  (void)ConfigureEndpoint(endpoint, kLocal, EndpointFailurePolicy::RunEveryStep);
  CloseMulticastEndpoint(endpoint);
  EXPECT_TRUE(factory.logs[0]->closed);
  EXPECT_EQ(nullptr, endpoint.udpSocket);
}

}  // namespace
}  // namespace netlaro::protocol
