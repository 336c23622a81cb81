// Port 80 on Linux when it is not ours alone: another program's socket on one
// address of the PC takes only that interface, and two of our programs on one
// interface share the port, each hearing the group, the one bound last hearing
// what is sent to the interface's address.
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "lab.h"
#include "peer_socket.h"
#include "platform/posix/posix_udp_socket.h"
#include "protocol/multicast_endpoint.h"
#include "protocol/protocol_constants.h"

namespace netlaro::e2e {
namespace {

using platform::SocketStatus;
using protocol::ControllerGroup;
using protocol::kDevicePort;
using protocol::MulticastEndpoint;

class PortSharingLab : public ::testing::Test {
 protected:
  void TearDown() override {
    for (MulticastEndpoint& endpoint : endpoints_) {
      protocol::CloseMulticastEndpoint(endpoint);
    }
  }

  // Opens one more endpoint on a link and answers what its setup reported.
  protocol::EndpointSetup Open(std::size_t link) {
    MulticastEndpoint& endpoint = endpoints_.emplace_back();
    EXPECT_TRUE(protocol::CreateEndpointSocket(endpoint, factory_));
    return protocol::ConfigureEndpoint(endpoint, kPcAddress[link],
                                       protocol::EndpointFailurePolicy::RunEveryStep);
  }

  // The next datagram at an endpoint, waiting through the factory as a search does.
  std::optional<std::string> Receive(std::size_t endpoint, std::chrono::milliseconds timeout) {
    platform::UdpSocket* socket = endpoints_[endpoint].udpSocket.get();
    std::vector<std::uint8_t> buffer(protocol::kReceiveBufferSize);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (const std::optional<std::size_t> length = socket->ReceiveNoWait(buffer)) {
        return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*length));
      }
      factory_.WaitForDatagram(std::span(&socket, 1), 50);
    }
    return std::nullopt;
  }

  Lab lab_ = Lab::FromEnvironment().value();
  platform::posix::PosixUdpSocketFactory factory_;
  std::vector<MulticastEndpoint> endpoints_ = std::vector<MulticastEndpoint>();
};

TEST_F(PortSharingLab, AnotherProgramOnOneAddressTakesOnlyThatInterface) {
  endpoints_.reserve(2);
  // Another program's socket on the second link's address, not offering to share.
  const platform::posix::UniqueFd holder(::socket(AF_INET, SOCK_DGRAM, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(kDevicePort);
  address.sin_addr.s_addr = kPcAddress[1].NetworkOrder();
  ASSERT_EQ(0, ::bind(holder.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address));

  const protocol::EndpointSetup first = Open(0);
  EXPECT_EQ(SocketStatus::Ok, first.bind);
  EXPECT_EQ(SocketStatus::Ok, first.membership);
  const protocol::EndpointSetup second = Open(1);
  EXPECT_EQ(SocketStatus::AddressInUse, second.bind);

  // The first interface works whole: requests leave from its address and port
  // 80, and replies to that address and to the group both arrive.
  PeerSocket peer(lab_, 0, kDevicePort);
  peer.JoinGroup(protocol::DeviceGroup);
  ASSERT_EQ(SocketStatus::Ok,
            protocol::SendRequest(endpoints_[0], protocol::kGetNetworkInfoRequest));
  const std::optional<PeerDatagram> request = peer.Receive(kArrivalTimeout);
  ASSERT_TRUE(request);
  EXPECT_EQ(AddressText(kPcAddress[0]), AddressText(request->sourceAddress));
  EXPECT_EQ(kDevicePort, request->sourcePort);
  for (const platform::Ipv4Address destination : {kPcAddress[0], ControllerGroup}) {
    SCOPED_TRACE(AddressText(destination));
    peer.SendTo("reply to " + AddressText(destination), destination, kDevicePort);
    EXPECT_EQ("reply to " + AddressText(destination), Receive(0, kArrivalTimeout));
  }
}

TEST_F(PortSharingLab, TwoProgramsOnOneInterfaceShareThePort) {
  endpoints_.reserve(2);
  ASSERT_EQ(SocketStatus::Ok, Open(0).bind);
  ASSERT_EQ(SocketStatus::Ok, Open(0).bind);
  PeerSocket peer(lab_, 0, kDevicePort);

  // A reply to the group reaches both.
  peer.SendTo("to the group", ControllerGroup, kDevicePort);
  EXPECT_EQ("to the group", Receive(0, kArrivalTimeout));
  EXPECT_EQ("to the group", Receive(1, kArrivalTimeout));

  // A reply to the interface's address reaches only the socket bound last.
  peer.SendTo("to the address", kPcAddress[0], kDevicePort);
  EXPECT_EQ("to the address", Receive(1, kArrivalTimeout));
  EXPECT_EQ(std::nullopt, Receive(0, std::chrono::milliseconds(300)));
}

}  // namespace
}  // namespace netlaro::e2e
