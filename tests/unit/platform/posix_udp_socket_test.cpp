// What a real socket of the loopback interface reports when a step fails: needs no privileges.

#include "platform/posix/posix_udp_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "platform/posix/proc_network_diagnostics.h"
#include "protocol/byte_order.h"

namespace netlaro::platform::posix {
namespace {

class PosixUdpSocketTest : public ::testing::Test {
 protected:
  static std::uint16_t PortOf(const UdpSocket& socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(static_cast<const PosixUdpSocket&>(socket).NativeHandle(),
                  reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
  }

  PosixUdpSocketFactory factory;
  ProcNetworkDiagnostics diagnostics;
};

TEST_F(PosixUdpSocketTest, ATakenPortLeavesItsErrorNumberAndTheSystemsText) {
  const std::unique_ptr<UdpSocket> holder = factory.CreateUdpSocket();
  const std::unique_ptr<UdpSocket> rival = factory.CreateUdpSocket();
  ASSERT_TRUE(holder && rival);
  ASSERT_EQ(SocketStatus::Ok, holder->Bind(INADDR_ANY, 0));
  EXPECT_EQ(0, holder->LastError());

  EXPECT_EQ(SocketStatus::AddressInUse, rival->Bind(INADDR_ANY, PortOf(*holder)));
  EXPECT_EQ(EADDRINUSE, rival->LastError());
  EXPECT_EQ("Address already in use", diagnostics.SocketErrorText(rival->LastError()));

  // A later step that succeeds leaves the failure readable.
  EXPECT_EQ(SocketStatus::Ok, rival->SetNonBlocking());
  EXPECT_EQ(EADDRINUSE, rival->LastError());
}

TEST_F(PosixUdpSocketTest, AnAddressNoInterfaceHoldsFailsAsBindWouldSayIt) {
  const std::unique_ptr<UdpSocket> socket = factory.CreateUdpSocket();
  ASSERT_NE(nullptr, socket);
  // A documentation address: no interface of a test machine holds it.
  EXPECT_EQ(SocketStatus::Failed, socket->Bind(protocol::Ipv4NetworkOrder(192, 0, 2, 1), 0));
  EXPECT_EQ(EADDRNOTAVAIL, socket->LastError());
  EXPECT_EQ("Cannot assign requested address", diagnostics.SocketErrorText(socket->LastError()));
}

}  // namespace
}  // namespace netlaro::platform::posix
