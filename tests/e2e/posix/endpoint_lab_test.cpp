// The Linux endpoint on real sockets: requests leave only through their own
// link, with the interface's address and port 80 as source and time-to-live 1;
// replies to the interface's address and to the controller group reach only
// the endpoint of the link they arrive on.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lab.h"
#include "peer_socket.h"
#include "platform/posix/posix_udp_socket.h"
#include "protocol/multicast_endpoint.h"
#include "protocol/protocol_constants.h"

namespace netlaro::platform {

void PrintTo(SocketStatus status, std::ostream* out) {
  constexpr const char* kNames[] = {"Ok", "PermissionDenied", "AddressInUse", "Failed"};
  *out << kNames[static_cast<int>(status)];
}

}  // namespace netlaro::platform

namespace netlaro::e2e {
namespace {

using platform::SocketStatus;
using protocol::ControllerGroup;
using protocol::DeviceGroup;
using protocol::kDevicePort;
using protocol::MulticastEndpoint;

// Byte count of what a receive answered, which prints short when a check fails.
std::optional<std::size_t> SizeOf(const std::optional<std::string>& datagram) {
  return datagram ? std::optional<std::size_t>(datagram->size()) : std::nullopt;
}

class PosixEndpointLab : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::size_t link : kLinks) {
      SCOPED_TRACE(link);
      MulticastEndpoint& endpoint = endpoints_[link];
      ASSERT_TRUE(protocol::CreateEndpointSocket(endpoint, factory_));
      const protocol::EndpointSetup setup = protocol::ConfigureEndpoint(
          endpoint, kPcAddress[link], protocol::EndpointFailurePolicy::RunEveryStep);
      // Both endpoints hold port 80, each on its own interface.
      ASSERT_EQ(SocketStatus::Ok, setup.nonBlocking);
      ASSERT_EQ(SocketStatus::Ok, setup.multicastTtl);
      ASSERT_EQ(SocketStatus::Ok, setup.bind);
      ASSERT_EQ(SocketStatus::Ok, setup.membership);
      peers_[link].emplace(lab_, link, kDevicePort);
      peers_[link]->JoinGroup(DeviceGroup);
    }
  }

  void TearDown() override {
    for (MulticastEndpoint& endpoint : endpoints_) {
      protocol::CloseMulticastEndpoint(endpoint);
    }
  }

  // The next datagram waiting at the endpoint of a link, once one has arrived.
  std::optional<std::string> ReceiveAtEndpoint(std::size_t link) {
    auto& socket = dynamic_cast<platform::posix::PosixUdpSocket&>(*endpoints_[link].udpSocket);
    if (!WaitReadable(socket.NativeHandle(), kArrivalTimeout)) {
      ADD_FAILURE() << "nothing arrived at the endpoint of link " << link;
      return std::nullopt;
    }
    std::vector<std::uint8_t> buffer(protocol::kReceiveBufferSize);
    const std::optional<std::size_t> length = socket.ReceiveNoWait(buffer);
    if (!length) {
      return std::nullopt;
    }
    return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*length));
  }

  Lab lab_ = Lab::FromEnvironment().value();
  platform::posix::PosixUdpSocketFactory factory_;
  std::array<MulticastEndpoint, 2> endpoints_;
  std::array<std::optional<PeerSocket>, 2> peers_;
};

TEST_F(PosixEndpointLab, RequestLeavesOnlyThroughItsInterfaceFromPort80WithTtl1) {
  for (const std::size_t link : kLinks) {
    SCOPED_TRACE(link);
    const std::size_t other = kOtherLink[link];
    ASSERT_EQ(SocketStatus::Ok,
              protocol::SendRequest(endpoints_[link], protocol::kReadyToDiscoveryRequest));

    const std::optional<PeerDatagram> request = peers_[link]->Receive(kArrivalTimeout);
    ASSERT_TRUE(request) << "the request did not reach its link";
    EXPECT_EQ(protocol::kReadyToDiscoveryRequest, request->bytes);
    EXPECT_EQ(AddressText(kPcAddress[link]), AddressText(request->sourceAddress));
    EXPECT_EQ(kDevicePort, request->sourcePort);
    EXPECT_EQ(std::optional<int>(1), request->ttl);

    // A marker sent later through the other endpoint must be the first thing
    // the other link sees: the request did not leave there too.
    ASSERT_EQ(SocketStatus::Ok,
              protocol::SendRequest(endpoints_[other], protocol::kGetNetworkInfoRequest));
    const std::optional<PeerDatagram> marker = peers_[other]->Receive(kArrivalTimeout);
    ASSERT_TRUE(marker) << "the marker did not reach the other link";
    EXPECT_EQ(protocol::kGetNetworkInfoRequest, marker->bytes);
    EXPECT_EQ(AddressText(kPcAddress[other]), AddressText(marker->sourceAddress));
  }
}

TEST_F(PosixEndpointLab, ReplyReachesOnlyTheEndpointOfItsLink) {
  struct Destination {
    const char* why;
    bool toGroup;
  };
  for (const Destination destination : {Destination{"unicast to the interface", false},
                                        Destination{"to the controller group", true}}) {
    for (const std::size_t link : kLinks) {
      SCOPED_TRACE(std::string(destination.why) + ", link " + std::to_string(link));
      const std::size_t other = kOtherLink[link];
      const std::string reply =
          std::string(R"({"Function":"GetNetworkInfo","Link":)") + std::to_string(link) + "}";
      peers_[link]->SendTo(reply, destination.toGroup ? ControllerGroup : kPcAddress[link],
                           kDevicePort);
      EXPECT_EQ(std::optional<std::string>(reply), ReceiveAtEndpoint(link));

      // Whatever reached the other endpoint would wait before this marker.
      const std::string marker = "marker";
      peers_[other]->SendTo(marker, kPcAddress[other], kDevicePort);
      EXPECT_EQ(std::optional<std::string>(marker), ReceiveAtEndpoint(other));
    }
  }
}

TEST_F(PosixEndpointLab, DatagramLongerThanTheBufferCountsAsNothingAndIsConsumed) {
  std::vector<std::uint8_t> buffer(protocol::kReceiveBufferSize);
  EXPECT_EQ(std::nullopt, endpoints_[0].udpSocket->ReceiveNoWait(buffer))
      << "a receive with nothing waiting answers nothing at once";

  const struct {
    std::size_t size;
    bool received;
  } cases[] = {{protocol::kReceiveBufferSize, true},
               {protocol::kReceiveBufferSize + 1, false},
               {3000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string datagram(c.size, 'x');
    peers_[0]->SendTo(datagram, kPcAddress[0], kDevicePort);
    peers_[0]->SendTo("next", kPcAddress[0], kDevicePort);
    const std::optional<std::string> first = ReceiveAtEndpoint(0);
    EXPECT_EQ(c.received ? std::optional<std::size_t>(c.size) : std::nullopt, SizeOf(first));
    if (first && first->size() == c.size) {
      EXPECT_EQ(datagram, *first);
    }
    EXPECT_EQ(std::optional<std::string>("next"), ReceiveAtEndpoint(0));
  }
}

TEST_F(PosixEndpointLab, BindSharesThePortWithOurOwnAndRefusesAnAddressNoInterfaceHolds) {
  // Another of our programs on the same interface (port_sharing_lab_test.cpp
  // says what each of them hears).
  const std::unique_ptr<platform::UdpSocket> second = factory_.CreateUdpSocket();
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(SocketStatus::Ok, second->Bind(kPcAddress[0], kDevicePort));

  const std::unique_ptr<platform::UdpSocket> stranger = factory_.CreateUdpSocket();
  ASSERT_NE(nullptr, stranger);
  EXPECT_EQ(SocketStatus::Failed,
            stranger->Bind(platform::Ipv4Address::FromOctets(10, 77, 0, 99), kDevicePort));
}

}  // namespace
}  // namespace netlaro::e2e
