#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/ipv4_address.h"
#include "platform/socket_status.h"

namespace netlaro::platform {

// What one receive took.
struct ReceivedDatagram {
  enum class Kind {
    Nothing,  // none was waiting, or the receive failed
    Fitted,   // a datagram, whole in the buffer
    TooLong,  // a datagram longer than the buffer, consumed and thrown away
  };
  Kind kind = Kind::Nothing;
  std::size_t length = 0;  // the bytes placed in the buffer, for Fitted
  Ipv4Address sender{};    // the sender's address; 0.0.0.0 when not known
};

// One IPv4 UDP socket. Destroying it closes it. Ports are in host byte order.
class UdpSocket {
 public:
  virtual ~UdpSocket() = default;

  [[nodiscard]] virtual SocketStatus SetNonBlocking() = 0;
  [[nodiscard]] virtual SocketStatus SetMulticastTtl(int ttl) = 0;
  // Asks for a receive queue of about `bytes`; the system may grant less.
  [[nodiscard]] virtual SocketStatus SetReceiveBufferSize(int bytes) = 0;

  // Requests sent through the socket leave through the interface that owns
  // localAddress, with that address and the port as source; datagrams to that
  // address and port, and to any group joined on that interface, arrive here.
  [[nodiscard]] virtual SocketStatus Bind(Ipv4Address localAddress, std::uint16_t port) = 0;

  [[nodiscard]] virtual SocketStatus JoinGroup(Ipv4Address group, Ipv4Address interfaceAddress) = 0;
  [[nodiscard]] virtual SocketStatus LeaveGroup(Ipv4Address group,
                                                Ipv4Address interfaceAddress) = 0;

  [[nodiscard]] virtual SocketStatus SendTo(std::span<const std::uint8_t> bytes,
                                            Ipv4Address address, std::uint16_t port) = 0;

  // Takes one waiting datagram without waiting: nothing when none is waiting
  // or on any error; TooLong when the datagram was longer than the buffer (it
  // is consumed, and its bytes are not to be read); else its byte count.
  [[nodiscard]] virtual ReceivedDatagram TakeWaitingDatagram(std::span<std::uint8_t> buffer) = 0;

  // The same, for a caller that treats a datagram too long for the buffer as
  // nothing received: answers the byte count of a datagram that fitted.
  [[nodiscard]] std::optional<std::size_t> ReceiveNoWait(std::span<std::uint8_t> buffer) {
    const ReceivedDatagram received = TakeWaitingDatagram(buffer);
    if (received.kind != ReceivedDatagram::Kind::Fitted) {
      return std::nullopt;
    }
    return received.length;
  }

  // The system's error number of the latest step above that failed, receives
  // aside (errno on Linux, the Winsock error on Windows); 0 when none has, or
  // when the failure came from no system call. Lets a report give the
  // system's own text for it.
  [[nodiscard]] virtual int LastError() const = 0;
};

class UdpSocketFactory {
 public:
  virtual ~UdpSocketFactory() = default;
  // A new IPv4 datagram socket, or null when the system cannot create one.
  [[nodiscard]] virtual std::unique_ptr<UdpSocket> CreateUdpSocket() = 0;
  // The system's error number of the latest CreateUdpSocket that answered null;
  // 0 when none has, or when the system gave no number.
  [[nodiscard]] virtual int LastCreateError() const { return 0; }

  // Waits until a datagram is waiting at one of `sockets` (all made by this
  // factory) or `timeoutMilliseconds` have passed, whichever is first. Answers
  // false only when it found that none is waiting. With no sockets, or when
  // waiting is not possible, it pauses for the whole timeout, so that a
  // polling loop never spins.
  virtual bool WaitForDatagram(std::span<UdpSocket* const> sockets,
                               std::uint32_t timeoutMilliseconds) = 0;
};

}  // namespace netlaro::platform
