// Waiting for a datagram on real UDP sockets of the loopback interface: needs no privileges.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <thread>

#include "loopback_datagrams.h"
#include "platform/posix/posix_udp_socket.h"
#include "platform/posix/unique_fd.h"

namespace netlaro::platform::posix {
namespace {

// GoogleTest builds a new fixture, and so a new factory, for each test. WaitForDatagram is given
// raw pointers, so the unique_ptr that OpenSocket returns must stay alive until the wait is over.
class PosixSocketWaitTest : public ::testing::Test {
 protected:
  // A non-blocking socket on an ephemeral port of every local address.
  std::unique_ptr<UdpSocket> OpenSocket() {
    std::unique_ptr<UdpSocket> socket = factory.CreateUdpSocket();
    EXPECT_NE(nullptr, socket);
    // EXPECT_NE records a failure but goes on, so this check keeps a null socket from being used.
    // The caller then gets the null pointer and stops at its own ASSERT.
    if (socket) {
      EXPECT_EQ(SocketStatus::Ok, socket->SetNonBlocking());
      // Port 0 lets the system choose a free port, which the tests read back with PortOf.
      EXPECT_EQ(SocketStatus::Ok, socket->Bind(platform::Ipv4Address(), 0));
    }
    return socket;
  }

  PosixUdpSocketFactory factory;
};

TEST_F(PosixSocketWaitTest, AnswersFalseWhenNothingArrivesOrThereIsNothingToWaitOn) {
  const std::unique_ptr<UdpSocket> first = OpenSocket();
  const std::unique_ptr<UdpSocket> second = OpenSocket();
  ASSERT_TRUE(first && second);
  const std::array<UdpSocket*, 2> sockets{first.get(), second.get()};
  EXPECT_FALSE(factory.WaitForDatagram(sockets, 1));
  EXPECT_FALSE(factory.WaitForDatagram({}, 1));
}

TEST_F(PosixSocketWaitTest, ADatagramWaitingAtAnySocketEndsTheWait) {
  const std::unique_ptr<UdpSocket> first = OpenSocket();
  const std::unique_ptr<UdpSocket> second = OpenSocket();
  ASSERT_TRUE(first && second);
  // Sent to the second socket before the wait begins, so a wait that looked at the first entry
  // alone would fail here.
  SendToLoopback(PortOf(*second), "reply");
  const std::array<UdpSocket*, 2> sockets{first.get(), second.get()};

  EXPECT_TRUE(factory.WaitForDatagram(sockets, 10'000));

  std::array<std::uint8_t, 16> buffer{};
  EXPECT_EQ(std::nullopt, first->ReceiveNoWait(buffer));
  // The wait must not consume the datagram: the 5 bytes of "reply" are still there to be received.
  EXPECT_EQ(5u, second->ReceiveNoWait(buffer));
}

// A wait that ignored the sockets would sleep out its long timeout and answer false.
TEST_F(PosixSocketWaitTest, ADatagramArrivingDuringTheWaitEndsIt) {
  const std::unique_ptr<UdpSocket> socket = OpenSocket();
  ASSERT_NE(nullptr, socket);
  const std::uint16_t port = PortOf(*socket);
  std::thread sender([port] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SendToLoopback(port, "late reply");
  });
  const std::array<UdpSocket*, 1> sockets{socket.get()};

  const bool woken = factory.WaitForDatagram(sockets, 60'000);
  // A std::thread that is still joinable when destroyed ends the program, so it is joined before
  // the result is checked.
  sender.join();

  EXPECT_TRUE(woken);
}

}  // namespace
}  // namespace netlaro::platform::posix
