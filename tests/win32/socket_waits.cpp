/*
 * Polls a non-blocking socket for datagrams until a steady-clock deadline. Both waits go through
 * ReceiveOnce, which tries a single time, and sleep for the poll interval after an empty try.
 * ReceiveWithin ends at the first datagram, ReceiveUntil at one equal to the closing text.
 */
#include "socket_waits.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <thread>

#include "protocol/protocol_constants.h"

namespace netlaro::win32_tests {
namespace {

// Far beyond what a datagram between namespaces takes; only a fault waits this long.
constexpr auto kPatience = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(5);

std::optional<std::string> ReceiveOnce(platform::UdpSocket& socket) {
  std::array<std::uint8_t, protocol::kReceiveBufferSize> buffer{};
  const std::optional<std::size_t> length = socket.ReceiveNoWait(buffer);
  if (!length) {
    return std::nullopt;
  }
  // Built from the length, so zero bytes inside a datagram are kept, and a length of 0 gives an
  // empty string rather than nothing.
  return std::string(reinterpret_cast<const char*>(buffer.data()), *length);
}

}  // namespace

std::optional<std::string> ReceiveWithin(platform::UdpSocket& socket) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::optional<std::string> datagram = ReceiveOnce(socket)) {
      return datagram;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return std::nullopt;
}

ReceivedUntil ReceiveUntil(platform::UdpSocket& socket, std::string_view closing) {
  ReceivedUntil received;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    std::optional<std::string> datagram = ReceiveOnce(socket);
    if (!datagram) {
      std::this_thread::sleep_for(kPollInterval);
      continue;
    }
    if (*datagram == closing) {
      received.closingSeen = true;
      break;
    }
    received.datagrams.push_back(std::move(*datagram));
  }
  // After a timeout this still hands over the datagrams read so far, with closingSeen false.
  return received;
}

}  // namespace netlaro::win32_tests
