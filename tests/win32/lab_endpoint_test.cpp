// Endpoints on real Winsock sockets, opened as a search opens them, on the two
// links of a lab. The far side is lab_peer.py in the lab namespace.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "lab_environment.h"
#include "platform/win32/winsock_session.h"
#include "platform/win32/winsock_udp_socket.h"
#include "protocol/multicast_endpoint.h"
#include "protocol/protocol_constants.h"
#include "socket_waits.h"

namespace netlaro::win32_tests {
namespace {

using platform::Ipv4Address;
using platform::SocketStatus;
using protocol::MulticastEndpoint;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The pc side of the lab's two links, and the peer's address on the first.
constexpr std::array<Ipv4Address, 2> kPcAddress = {Ipv4Address::FromOctets(10, 77, 0, 1),
                                                   Ipv4Address::FromOctets(10, 78, 0, 1)};
constexpr Ipv4Address kPeerOnFirstLink = Ipv4Address::FromOctets(10, 77, 0, 2);

// Long datagrams by their length and first byte, so that a failure stays readable.
std::vector<std::string> Described(const std::vector<std::string>& datagrams) {
  std::vector<std::string> described;
  for (const std::string& datagram : datagrams) {
    described.push_back(datagram.size() <= 40 ? datagram
                                              : std::to_string(datagram.size()) + " bytes from '" +
                                                    datagram.front() + "'");
  }
  return described;
}

class LabEndpointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NETLARO_REQUIRE_LAB();
    ASSERT_TRUE(session_.GrantedRequestedVersion());
    // Both endpoints open at once, as during a search.
    for (std::size_t link = 0; link < endpoints_.size(); ++link) {
      MulticastEndpoint& endpoint = endpoints_[link];
      ASSERT_TRUE(protocol::CreateEndpointSocket(endpoint, factory_));
      const protocol::EndpointSetup setup = protocol::ConfigureEndpoint(
          endpoint, kPcAddress[link], protocol::EndpointFailurePolicy::RunEveryStep);
      ASSERT_EQ(SocketStatus::Ok, setup.nonBlocking);
      ASSERT_EQ(SocketStatus::Ok, setup.multicastTtl);
      ASSERT_EQ(SocketStatus::Ok, setup.bind);
      ASSERT_EQ(SocketStatus::Ok, setup.membership);
    }
  }

  void TearDown() override {
    for (MulticastEndpoint& endpoint : endpoints_) {
      protocol::CloseMulticastEndpoint(endpoint);
    }
  }

  // Sends a command to the peer through the first link's endpoint.
  void TellPeer(std::string_view command) {
    const std::string text = "peer " + std::string(command);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    ASSERT_EQ(SocketStatus::Ok,
              endpoints_[0].udpSocket->SendTo({bytes, text.size()}, kPeerOnFirstLink, 80));
  }

  platform::UdpSocket& SocketOf(std::size_t link) { return *endpoints_[link].udpSocket; }

  platform::windows::WinsockSession session_;
  platform::windows::WinsockUdpSocketFactory factory_;
  std::array<MulticastEndpoint, 2> endpoints_;
};

TEST_F(LabEndpointTest, RequestLeavesThroughItsOwnLinkOnlyWithTtl1) {
  struct Case {
    std::size_t link;
    std::string_view request;
    std::string expectedNote;  // as the peer notes what arrived
  };
  const Case cases[] = {
      {0, protocol::kReadyToDiscoveryRequest,
       "l0 10.77.0.1:80 > 239.0.255.255:80 ttl=1 len=60 " +
           std::string(protocol::kReadyToDiscoveryRequest)},
      {1, protocol::kGetNetworkInfoRequest,
       "l1 10.78.0.1:80 > 239.0.255.255:80 ttl=1 len=29 " +
           std::string(protocol::kGetNetworkInfoRequest)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedNote);
    ASSERT_EQ(SocketStatus::Ok, protocol::SendRequest(endpoints_[c.link], c.request));
    // The peer notes in arrival order: a copy on either link would come before the report.
    TellPeer("report");
    const std::optional<std::string> report = ReceiveWithin(SocketOf(0));
    ASSERT_TRUE(report.has_value()) << "no report from the peer";
    EXPECT_EQ(c.expectedNote, *report);
  }
}

TEST_F(LabEndpointTest, MulticastTtlTakesEffect) {
  ASSERT_EQ(SocketStatus::Ok, SocketOf(0).SetMulticastTtl(3));
  ASSERT_EQ(SocketStatus::Ok,
            protocol::SendRequest(endpoints_[0], protocol::kGetNetworkInfoRequest));
  TellPeer("report");
  EXPECT_EQ("l0 10.77.0.1:80 > 239.0.255.255:80 ttl=3 len=29 " +
                std::string(protocol::kGetNetworkInfoRequest),
            ReceiveWithin(SocketOf(0)));
}

TEST_F(LabEndpointTest, RepliesArriveOnlyOnTheEndpointOfTheirLink) {
  struct Case {
    std::string_view command;
    std::string_view reply;
  };
  const Case cases[] = {
      {"unicast-reply", "unicast reply"},  // to 10.77.0.1:80
      {"group-reply", "group reply"},      // to 239.0.255.254:80 out of the lab's l0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TellPeer(c.command);
    // The peer sends a marker to each endpoint after the reply.
    const ReceivedUntil first = ReceiveUntil(SocketOf(0), "marker");
    const ReceivedUntil second = ReceiveUntil(SocketOf(1), "marker");
    ASSERT_TRUE(first.closingSeen);
    ASSERT_TRUE(second.closingSeen);
    EXPECT_THAT(first.datagrams, ElementsAre(c.reply));
    EXPECT_THAT(second.datagrams, IsEmpty());
  }
}

TEST_F(LabEndpointTest, LeavingTheGroupStopsGroupReplies) {
  const protocol::MembershipRequest& membership = endpoints_[0].membership;
  ASSERT_EQ(SocketStatus::Ok,
            SocketOf(0).LeaveGroup(membership.group, membership.interfaceAddress));
  TellPeer("group-reply");
  const ReceivedUntil received = ReceiveUntil(SocketOf(0), "marker");
  ASSERT_TRUE(received.closingSeen);
  EXPECT_THAT(received.datagrams, IsEmpty());
  // A membership that is gone cannot be dropped again.
  EXPECT_EQ(SocketStatus::Failed,
            SocketOf(0).LeaveGroup(membership.group, membership.interfaceAddress));
}

TEST_F(LabEndpointTest, DatagramLongerThanTheBufferCountsAsNothingAndTheNextIsRead) {
  // The peer sends 3000 and 2049 bytes of 'O', exactly 2048 bytes of 'E', then
  // "after oversized": only the last two fit the 2048-byte buffer.
  TellPeer("oversized");
  const ReceivedUntil received = ReceiveUntil(SocketOf(0), "marker");
  ASSERT_TRUE(received.closingSeen);
  EXPECT_THAT(Described(received.datagrams), ElementsAre("2048 bytes from 'E'", "after oversized"));
}

}  // namespace
}  // namespace netlaro::win32_tests
