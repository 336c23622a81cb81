// What a real socket of the loopback interface reports when a step fails: needs no privileges.

#include "platform/posix/posix_udp_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "loopback_datagrams.h"
#include "platform/ipv4_address.h"
#include "platform/posix/proc_network_diagnostics.h"
#include "platform/posix/unique_fd.h"

namespace netlaro::platform::posix {
namespace {

class PosixUdpSocketTest : public ::testing::Test {
 protected:
  PosixUdpSocketFactory factory;
  ProcNetworkDiagnostics diagnostics;
};

// Linux would cut a long datagram to the buffer without a word; one byte over
// must be told apart from a datagram that fills the buffer exactly.
TEST_F(PosixUdpSocketTest, ADatagramLongerThanTheBufferIsTakenAsTooLong) {
  const std::unique_ptr<UdpSocket> socket = factory.CreateUdpSocket();
  ASSERT_NE(nullptr, socket);
  ASSERT_EQ(SocketStatus::Ok, socket->Bind(platform::Ipv4Address(), 0));
  std::array<std::uint8_t, 16> buffer{};
  SendToLoopback(PortOf(*socket), std::string(17, 'x'));
  SendToLoopback(PortOf(*socket), std::string(16, 'y'));
  SendToLoopback(PortOf(*socket), std::string(17, 'z'));

  const ReceivedDatagram tooLong = socket->TakeWaitingDatagram(buffer);
  EXPECT_EQ(ReceivedDatagram::Kind::TooLong, tooLong.kind);
  const ReceivedDatagram fitted = socket->TakeWaitingDatagram(buffer);
  EXPECT_EQ(ReceivedDatagram::Kind::Fitted, fitted.kind);
  EXPECT_EQ(platform::Ipv4Address::FromOctets(127, 0, 0, 1), fitted.sender);
  EXPECT_EQ(16u, fitted.length);
  EXPECT_EQ('y', buffer[15]);
  // Callers that know no such kind see nothing received, and the datagram is gone.
  EXPECT_EQ(std::nullopt, socket->ReceiveNoWait(buffer));
  EXPECT_EQ(ReceivedDatagram::Kind::Nothing, socket->TakeWaitingDatagram(buffer).kind);
}

// Another program's socket, which does not offer to share its port.
std::uint16_t BindUnshared(const UniqueFd& descriptor) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  socklen_t length = sizeof address;
  EXPECT_EQ(0, ::bind(descriptor.Get(), reinterpret_cast<const sockaddr*>(&address), length));
  EXPECT_EQ(0, ::getsockname(descriptor.Get(), reinterpret_cast<sockaddr*>(&address), &length));
  return ntohs(address.sin_port);
}

TEST_F(PosixUdpSocketTest, ATakenPortLeavesItsErrorNumberAndTheSystemsText) {
  const UniqueFd holder(::socket(AF_INET, SOCK_DGRAM, 0));
  const std::uint16_t port = BindUnshared(holder);
  const std::unique_ptr<UdpSocket> rival = factory.CreateUdpSocket();
  ASSERT_NE(nullptr, rival);

  EXPECT_EQ(SocketStatus::AddressInUse, rival->Bind(platform::Ipv4Address(), port));
  EXPECT_EQ(EADDRINUSE, rival->LastError());
  EXPECT_EQ("Address already in use", diagnostics.SocketErrorText(rival->LastError()));

  // A later step that succeeds leaves the failure readable.
  EXPECT_EQ(SocketStatus::Ok, rival->SetNonBlocking());
  EXPECT_EQ(EADDRINUSE, rival->LastError());
}

// Two of our programs on one machine share the port; each sees datagrams to it.
TEST_F(PosixUdpSocketTest, OurSocketsShareAPort) {
  const std::unique_ptr<UdpSocket> first = factory.CreateUdpSocket();
  const std::unique_ptr<UdpSocket> second = factory.CreateUdpSocket();
  ASSERT_TRUE(first && second);
  ASSERT_EQ(SocketStatus::Ok, first->Bind(platform::Ipv4Address(), 0));
  EXPECT_EQ(SocketStatus::Ok, second->Bind(platform::Ipv4Address(), PortOf(*first)));
  EXPECT_EQ(0, second->LastError());
}

TEST_F(PosixUdpSocketTest, AnAddressNoInterfaceHoldsFailsAsBindWouldSayIt) {
  const std::unique_ptr<UdpSocket> socket = factory.CreateUdpSocket();
  ASSERT_NE(nullptr, socket);
  // A documentation address: no interface of a test machine holds it.
  EXPECT_EQ(SocketStatus::Failed, socket->Bind(platform::Ipv4Address::FromOctets(192, 0, 2, 1), 0));
  EXPECT_EQ(EADDRNOTAVAIL, socket->LastError());
  EXPECT_EQ("Cannot assign requested address", diagnostics.SocketErrorText(socket->LastError()));
}

}  // namespace
}  // namespace netlaro::platform::posix
