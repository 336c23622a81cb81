// WinsockUdpSocket on the loopback interface: needs neither root nor a lab.

#include "platform/win32/winsock_udp_socket.h"

#include <winsock2.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/ipv4_address.h"
#include "platform/win32/winsock_error_text.h"
#include "platform/win32/winsock_session.h"
#include "socket_waits.h"

namespace netlaro::win32_tests {
namespace {

using platform::SocketStatus;
using platform::UdpSocket;
using platform::windows::WinsockSession;
using platform::windows::WinsockUdpSocketFactory;

constexpr platform::Ipv4Address kLoopback = platform::Ipv4Address::FromOctets(127, 0, 0, 1);

class WinsockUdpSocketTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.GrantedRequestedVersion()); }

  // A loopback port that was free a moment ago.
  static std::uint16_t FreeLoopbackPort() {
    const SOCKET probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = kLoopback.NetworkOrder();
    int length = sizeof address;
    bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(probe);
    return ntohs(address.sin_port);
  }

  std::unique_ptr<UdpSocket> BoundSocket(std::uint16_t port) {
    std::unique_ptr<UdpSocket> socket = factory_.CreateUdpSocket();
    EXPECT_NE(nullptr, socket);
    if (socket) {
      EXPECT_EQ(SocketStatus::Ok, socket->SetNonBlocking());
      EXPECT_EQ(SocketStatus::Ok, socket->Bind(kLoopback, port));
    }
    return socket;
  }

  WinsockSession session_;
  WinsockUdpSocketFactory factory_;
};

TEST_F(WinsockUdpSocketTest, ReceiveAnswersNothingAtOnceWhenNoneIsWaiting) {
  const std::unique_ptr<UdpSocket> socket = BoundSocket(FreeLoopbackPort());
  ASSERT_NE(nullptr, socket);
  std::array<std::uint8_t, 16> buffer{};
  EXPECT_EQ(std::nullopt, socket->ReceiveNoWait(buffer));
}

TEST_F(WinsockUdpSocketTest, DatagramArrivesWithExactlyItsBytes) {
  const std::uint16_t port = FreeLoopbackPort();
  const std::unique_ptr<UdpSocket> receiver = BoundSocket(port);
  const std::unique_ptr<UdpSocket> sender = BoundSocket(FreeLoopbackPort());
  ASSERT_NE(nullptr, receiver);
  ASSERT_NE(nullptr, sender);
  // An inner zero byte must neither end nor shorten the datagram.
  const std::string text("abc\0def", 7);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  ASSERT_EQ(SocketStatus::Ok, sender->SendTo({bytes, text.size()}, kLoopback, port));
  EXPECT_EQ(text, ReceiveWithin(*receiver));
}

TEST_F(WinsockUdpSocketTest, PortIsHeldUntilTheSocketIsDestroyed) {
  const std::uint16_t port = FreeLoopbackPort();
  // Another program's socket, which does not offer to share its port.
  SOCKET holder = socket(AF_INET, SOCK_DGRAM, 0);
  const BOOL exclusive = TRUE;
  ASSERT_EQ(0, setsockopt(holder, SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                          reinterpret_cast<const char*>(&exclusive), sizeof exclusive));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = kLoopback.NetworkOrder();
  address.sin_port = htons(port);
  ASSERT_EQ(0, bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address));

  std::unique_ptr<UdpSocket> rival = factory_.CreateUdpSocket();
  ASSERT_NE(nullptr, rival);
  // Windows answers a socket that offers to share with WSAEACCES here.
  EXPECT_EQ(SocketStatus::AddressInUse, rival->Bind(kLoopback, port));
  EXPECT_EQ(WSAEACCES, rival->LastError());

  closesocket(holder);
  std::unique_ptr<UdpSocket> successor = factory_.CreateUdpSocket();
  ASSERT_NE(nullptr, successor);
  EXPECT_EQ(SocketStatus::Ok, successor->Bind(kLoopback, port));
}

// Two of our programs on one machine share the port.
TEST_F(WinsockUdpSocketTest, OurSocketsShareAPort) {
  const std::uint16_t port = FreeLoopbackPort();
  const std::unique_ptr<UdpSocket> first = BoundSocket(port);
  ASSERT_NE(nullptr, first);
  const std::unique_ptr<UdpSocket> second = factory_.CreateUdpSocket();
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(SocketStatus::Ok, second->Bind(kLoopback, port));
}

TEST_F(WinsockUdpSocketTest, ADatagramLongerThanTheBufferIsTakenAsTooLong) {
  const std::uint16_t port = FreeLoopbackPort();
  const std::unique_ptr<UdpSocket> receiver = BoundSocket(port);
  const std::unique_ptr<UdpSocket> sender = BoundSocket(FreeLoopbackPort());
  ASSERT_TRUE(receiver && sender);
  for (const std::string& text : {std::string(17, 'x'), std::string(16, 'y')}) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    ASSERT_EQ(SocketStatus::Ok, sender->SendTo({bytes, text.size()}, kLoopback, port));
  }
  const std::array<UdpSocket*, 1> sockets{receiver.get()};
  ASSERT_TRUE(factory_.WaitForDatagram(sockets, 60'000));
  std::array<std::uint8_t, 16> buffer{};
  EXPECT_EQ(platform::ReceivedDatagram::Kind::TooLong, receiver->TakeWaitingDatagram(buffer).kind);
  EXPECT_EQ("yyyyyyyyyyyyyyyy", ReceiveWithin(*receiver));
}

// The system's text, on one line as a report shows it, or the number where it
// has none. Wine's message table lacks the Winsock errors, so a common system
// error shows the path: Windows itself has both.
TEST(WinsockErrorText, GivesTheSystemsTextOnOneLine) {
  const std::string text = platform::windows::WinsockErrorText(ERROR_ACCESS_DENIED);
  EXPECT_NE("error 5", text);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(std::string::npos, text.find_first_of("\r\n"));
  EXPECT_EQ("error 1234567", platform::windows::WinsockErrorText(1234567));
}

TEST_F(WinsockUdpSocketTest, WaitEndsWhenADatagramWaitsAtAnySocket) {
  const std::uint16_t port = FreeLoopbackPort();
  const std::unique_ptr<UdpSocket> idle = BoundSocket(FreeLoopbackPort());
  const std::unique_ptr<UdpSocket> receiver = BoundSocket(port);
  const std::unique_ptr<UdpSocket> sender = BoundSocket(FreeLoopbackPort());
  ASSERT_TRUE(idle && receiver && sender);
  const std::array<UdpSocket*, 2> sockets{idle.get(), receiver.get()};
  EXPECT_FALSE(factory_.WaitForDatagram(sockets, 1));

  const std::string text = "reply";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  ASSERT_EQ(SocketStatus::Ok, sender->SendTo({bytes, text.size()}, kLoopback, port));
  // A wait that ignored the sockets would sleep out this timeout and answer false.
  EXPECT_TRUE(factory_.WaitForDatagram(sockets, 60'000));
  std::array<std::uint8_t, 16> buffer{};
  EXPECT_EQ(text.size(), receiver->ReceiveNoWait(buffer));
}

// The wait rests on events that a receive re-arms: a datagram still queued, or
// one that comes later, must end a wait, and none may end it once all are taken
// (a search would then spin through its cycles).
TEST_F(WinsockUdpSocketTest, WaitEndsWhileADatagramIsQueuedAndNotAfter) {
  const std::uint16_t port = FreeLoopbackPort();
  const std::unique_ptr<UdpSocket> receiver = BoundSocket(port);
  const std::unique_ptr<UdpSocket> sender = BoundSocket(FreeLoopbackPort());
  ASSERT_TRUE(receiver && sender);
  const std::array<UdpSocket*, 1> sockets{receiver.get()};
  const auto send = [&](const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    ASSERT_EQ(SocketStatus::Ok, sender->SendTo({bytes, text.size()}, kLoopback, port));
  };

  // Both queued before the socket was ever waited on.
  send("first");
  send("second");
  EXPECT_TRUE(factory_.WaitForDatagram(sockets, 60'000));
  EXPECT_EQ("first", ReceiveWithin(*receiver));
  EXPECT_TRUE(factory_.WaitForDatagram(sockets, 60'000));
  EXPECT_EQ("second", ReceiveWithin(*receiver));
  EXPECT_FALSE(factory_.WaitForDatagram(sockets, 1));

  send("later");
  EXPECT_TRUE(factory_.WaitForDatagram(sockets, 60'000));
  EXPECT_EQ("later", ReceiveWithin(*receiver));
  EXPECT_FALSE(factory_.WaitForDatagram(sockets, 1));
}

TEST_F(WinsockUdpSocketTest, OneWaitClearsEverySocketThatHeldADatagram) {
  const std::uint16_t firstPort = FreeLoopbackPort();
  const std::unique_ptr<UdpSocket> first = BoundSocket(firstPort);
  const std::uint16_t secondPort = FreeLoopbackPort();
  const std::unique_ptr<UdpSocket> second = BoundSocket(secondPort);
  const std::unique_ptr<UdpSocket> sender = BoundSocket(FreeLoopbackPort());
  ASSERT_TRUE(first && second && sender);
  const std::array<UdpSocket*, 2> sockets{first.get(), second.get()};
  // Waited on once, so that both events exist before the datagrams come.
  EXPECT_FALSE(factory_.WaitForDatagram(sockets, 1));

  const std::string text = "reply";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  ASSERT_EQ(SocketStatus::Ok, sender->SendTo({bytes, text.size()}, kLoopback, firstPort));
  ASSERT_EQ(SocketStatus::Ok, sender->SendTo({bytes, text.size()}, kLoopback, secondPort));
  EXPECT_EQ(text, ReceiveWithin(*second));
  EXPECT_TRUE(factory_.WaitForDatagram(sockets, 60'000));
  EXPECT_EQ(text, ReceiveWithin(*first));
  EXPECT_FALSE(factory_.WaitForDatagram(sockets, 1));
}

TEST_F(WinsockUdpSocketTest, WaitWithoutSocketsIsAPause) {
  EXPECT_FALSE(factory_.WaitForDatagram({}, 1));
}

TEST(WinsockSessionTest, GrantsTheVersionAskedForWhenTheSystemHasIt) {
  struct Case {
    WinsockSession::Version requested;
    WinsockSession::Version granted;
    bool grantedRequested;
  };
  const Case cases[] = {
      {{2, 0}, {2, 0}, true},
      {{1, 1}, {1, 1}, true},
      {{3, 0}, {2, 2}, false},  // beyond Winsock 2.2: the highest there is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.requested.major} << "." << int{c.requested.minor});
    const WinsockSession session(c.requested);
    ASSERT_TRUE(session.Started());
    EXPECT_EQ(c.granted, session.Granted());
    EXPECT_EQ(c.grantedRequested, session.GrantedRequestedVersion());
  }
}

TEST(WinsockSessionTest, SocketsCanBeCreatedOnlyWhileASessionLives) {
  WinsockUdpSocketFactory factory;
  {
    const WinsockSession session;
    ASSERT_TRUE(session.Started());
    EXPECT_NE(nullptr, factory.CreateUdpSocket());
  }
  // The session's end undid the start-up.
  EXPECT_EQ(nullptr, factory.CreateUdpSocket());
}

}  // namespace
}  // namespace netlaro::win32_tests
