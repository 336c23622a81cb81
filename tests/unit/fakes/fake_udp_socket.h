#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/fake_clock.h"
#include "platform/udp_socket.h"

namespace netlaro::testing {

// Everything a fake socket was asked to do, kept after the socket is gone.
struct FakeSocketLog {
  struct Sent {
    std::string bytes;
    platform::Ipv4Address address;
    std::uint16_t port;
  };
  bool nonBlocking = false;
  std::optional<int> ttl;
  std::optional<int> receiveBufferSize;
  std::optional<platform::Ipv4Address> boundAddress;
  std::optional<std::uint16_t> boundPort;
  std::vector<platform::Ipv4Address> joinedOn;
  std::vector<platform::Ipv4Address> leftOn;
  std::vector<Sent> sent;
  std::deque<std::string> waiting;  // datagrams to be received, oldest first
  // Datagrams that arrive later: at these clock readings they join `waiting`
  // (when the factory waits on this socket).
  std::multimap<std::uint64_t, std::string> arrivals;
  int receiveCalls = 0;
  platform::Ipv4Address sender{};  // what every datagram received reports as its sender
  bool closed = false;
  std::vector<std::string> steps;  // names of the calls, in order
};

// Which steps fail, and how.
struct FakeSocketFaults {
  platform::SocketStatus nonBlocking = platform::SocketStatus::Ok;
  platform::SocketStatus ttl = platform::SocketStatus::Ok;
  platform::SocketStatus receiveBuffer = platform::SocketStatus::Ok;
  platform::SocketStatus bind = platform::SocketStatus::Ok;
  platform::SocketStatus join = platform::SocketStatus::Ok;
  platform::SocketStatus leave = platform::SocketStatus::Ok;
  platform::SocketStatus send = platform::SocketStatus::Ok;
};

// The system's error number that each failing step leaves for LastError.
struct FakeSocketErrorNumbers {
  int nonBlocking = 0;
  int ttl = 0;
  int receiveBuffer = 0;
  int bind = 0;
  int join = 0;
  int leave = 0;
  int send = 0;
};

class FakeUdpSocket final : public platform::UdpSocket {
 public:
  FakeUdpSocket(std::shared_ptr<FakeSocketLog> log, FakeSocketFaults faults,
                FakeSocketErrorNumbers errors = {})
      : log_(std::move(log)), faults_(faults), errors_(errors) {}
  ~FakeUdpSocket() override {
    log_->closed = true;
    log_->steps.emplace_back("close");
  }

  platform::SocketStatus SetNonBlocking() override {
    log_->steps.emplace_back("nonblocking");
    log_->nonBlocking = faults_.nonBlocking == platform::SocketStatus::Ok;
    return Outcome(faults_.nonBlocking, errors_.nonBlocking);
  }
  platform::SocketStatus SetMulticastTtl(int ttl) override {
    log_->steps.emplace_back("ttl");
    log_->ttl = ttl;
    return Outcome(faults_.ttl, errors_.ttl);
  }
  platform::SocketStatus SetReceiveBufferSize(int bytes) override {
    log_->steps.emplace_back("rcvbuf");
    log_->receiveBufferSize = bytes;
    return Outcome(faults_.receiveBuffer, errors_.receiveBuffer);
  }
  platform::SocketStatus Bind(platform::Ipv4Address address, std::uint16_t port) override {
    log_->steps.emplace_back("bind");
    log_->boundAddress = address;
    log_->boundPort = port;
    return Outcome(faults_.bind, errors_.bind);
  }
  platform::SocketStatus JoinGroup(platform::Ipv4Address,
                                   platform::Ipv4Address interfaceAddress) override {
    log_->steps.emplace_back("join");
    log_->joinedOn.push_back(interfaceAddress);
    return Outcome(faults_.join, errors_.join);
  }
  platform::SocketStatus LeaveGroup(platform::Ipv4Address,
                                    platform::Ipv4Address interfaceAddress) override {
    log_->steps.emplace_back("leave");
    log_->leftOn.push_back(interfaceAddress);
    return Outcome(faults_.leave, errors_.leave);
  }
  platform::SocketStatus SendTo(std::span<const std::uint8_t> bytes, platform::Ipv4Address address,
                                std::uint16_t port) override {
    log_->steps.emplace_back("send");
    log_->sent.push_back({std::string(bytes.begin(), bytes.end()), address, port});
    return Outcome(faults_.send, errors_.send);
  }
  const std::shared_ptr<FakeSocketLog>& Log() const { return log_; }

  platform::ReceivedDatagram TakeWaitingDatagram(std::span<std::uint8_t> buffer) override {
    ++log_->receiveCalls;
    if (log_->waiting.empty()) {
      return {};
    }
    const std::string datagram = std::move(log_->waiting.front());
    log_->waiting.pop_front();
    if (datagram.size() > buffer.size()) {
      return {.kind = platform::ReceivedDatagram::Kind::TooLong, .length = 0, .sender = {}};
    }
    std::copy(datagram.begin(), datagram.end(), buffer.begin());
    return {.kind = platform::ReceivedDatagram::Kind::Fitted,
            .length = datagram.size(),
            .sender = log_->sender};
  }

  int LastError() const override { return lastError_; }

 private:
  platform::SocketStatus Outcome(platform::SocketStatus status, int error) {
    if (status != platform::SocketStatus::Ok) {
      lastError_ = error;
    }
    return status;
  }

  std::shared_ptr<FakeSocketLog> log_;
  FakeSocketFaults faults_;
  FakeSocketErrorNumbers errors_;
  int lastError_ = 0;
};

// Hands out fake sockets; each one's log stays readable through `logs`.
// Its waits pass the time waited on `clock` as a sleep there: a fake clock
// advances (with its cost per cycle and its hook), a real one sleeps. A wait
// without a clock throws, rather than spin or hang a test.
class FakeUdpSocketFactory final : public platform::UdpSocketFactory {
 public:
  struct Wait {
    std::uint32_t timeout;
    std::uint32_t waited;
    std::size_t sockets;
  };

  std::unique_ptr<platform::UdpSocket> CreateUdpSocket() override {
    if (failCreationAt && logs.size() == *failCreationAt) {
      failCreationAt.reset();
      ++refusedCreations;
      lastCreateError_ = creationErrorNumber;
      return nullptr;
    }
    auto log = std::make_shared<FakeSocketLog>();
    if (logs.size() < preloaded.size()) {
      log->waiting = preloaded[logs.size()];
    }
    if (logs.size() < arrivalsAhead.size()) {
      log->arrivals = arrivalsAhead[logs.size()];
    }
    log->sender = sender;
    const auto own = faultsOf.find(logs.size());
    logs.push_back(log);
    return std::make_unique<FakeUdpSocket>(log, own == faultsOf.end() ? faults : own->second,
                                           errorNumbers);
  }

  // Ends at once when a datagram is waiting, at the first arrival due within
  // the timeout, or after the whole timeout.
  int LastCreateError() const override { return lastCreateError_; }

  bool WaitForDatagram(std::span<platform::UdpSocket* const> sockets,
                       std::uint32_t timeoutMilliseconds) override {
    if (clock == nullptr) {
      throw std::logic_error("FakeUdpSocketFactory::WaitForDatagram needs a clock");
    }
    auto* fakeClock = dynamic_cast<FakeClock*>(clock);
    const std::uint64_t now = fakeClock ? fakeClock->Current() : clock->NowMilliseconds();
    std::uint32_t waited = timeoutMilliseconds;
    bool ready = false;
    for (platform::UdpSocket* socket : sockets) {
      const FakeSocketLog& log = *static_cast<FakeUdpSocket*>(socket)->Log();
      if (!log.waiting.empty()) {
        waited = 0;
        ready = true;
      } else if (!log.arrivals.empty() && log.arrivals.begin()->first <= now + waited) {
        const std::uint64_t at = std::max(now, log.arrivals.begin()->first);
        waited = static_cast<std::uint32_t>(at - now);
        ready = true;
      }
    }
    for (platform::UdpSocket* socket : sockets) {
      FakeSocketLog& log = *static_cast<FakeUdpSocket*>(socket)->Log();
      const auto due = log.arrivals.upper_bound(now + waited);
      for (auto arrival = log.arrivals.begin(); arrival != due; ++arrival) {
        log.waiting.push_back(arrival->second);
      }
      log.arrivals.erase(log.arrivals.begin(), due);
    }
    waits.push_back({timeoutMilliseconds, waited, sockets.size()});
    clock->SleepMilliseconds(waited);
    return ready;
  }

  platform::Clock* clock = nullptr;
  std::vector<Wait> waits;
  FakeSocketFaults faults;
  std::map<std::size_t, FakeSocketFaults> faultsOf;  // socket i's own, instead of `faults`
  platform::Ipv4Address sender{};                    // the sender of every datagram
  FakeSocketErrorNumbers errorNumbers;
  std::optional<std::size_t> failCreationAt;  // refuse the creation with this number (from 0)
  int refusedCreations = 0;
  int creationErrorNumber = 0;  // what a refused creation leaves for LastCreateError
  std::vector<std::deque<std::string>> preloaded;  // waiting datagrams of socket i
  // Later datagrams of socket i, at these clock readings.
  std::vector<std::multimap<std::uint64_t, std::string>> arrivalsAhead;
  std::vector<std::shared_ptr<FakeSocketLog>> logs;

 private:
  int lastCreateError_ = 0;
};

}  // namespace netlaro::testing
