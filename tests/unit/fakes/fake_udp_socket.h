#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/udp_socket.h"

namespace netlaro::testing {

// Everything a fake socket was asked to do, kept after the socket is gone.
struct FakeSocketLog {
  struct Sent {
    std::string bytes;
    std::uint32_t address;
    std::uint16_t port;
  };
  bool nonBlocking = false;
  std::optional<int> ttl;
  std::optional<std::uint32_t> boundAddress;
  std::optional<std::uint16_t> boundPort;
  std::vector<std::uint32_t> joinedOn;
  std::vector<std::uint32_t> leftOn;
  std::vector<Sent> sent;
  std::deque<std::string> waiting;  // datagrams to be received, oldest first
  int receiveCalls = 0;
  bool closed = false;
  std::vector<std::string> steps;  // names of the calls, in order
};

// Which steps fail, and how.
struct FakeSocketFaults {
  platform::SocketStatus nonBlocking = platform::SocketStatus::Ok;
  platform::SocketStatus ttl = platform::SocketStatus::Ok;
  platform::SocketStatus bind = platform::SocketStatus::Ok;
  platform::SocketStatus join = platform::SocketStatus::Ok;
  platform::SocketStatus leave = platform::SocketStatus::Ok;
  platform::SocketStatus send = platform::SocketStatus::Ok;
};

class FakeUdpSocket final : public platform::UdpSocket {
 public:
  FakeUdpSocket(std::shared_ptr<FakeSocketLog> log, FakeSocketFaults faults)
      : log_(std::move(log)), faults_(faults) {}
  ~FakeUdpSocket() override {
    log_->closed = true;
    log_->steps.emplace_back("close");
  }

  platform::SocketStatus SetNonBlocking() override {
    log_->steps.emplace_back("nonblocking");
    log_->nonBlocking = faults_.nonBlocking == platform::SocketStatus::Ok;
    return faults_.nonBlocking;
  }
  platform::SocketStatus SetMulticastTtl(int ttl) override {
    log_->steps.emplace_back("ttl");
    log_->ttl = ttl;
    return faults_.ttl;
  }
  platform::SocketStatus Bind(std::uint32_t address, std::uint16_t port) override {
    log_->steps.emplace_back("bind");
    log_->boundAddress = address;
    log_->boundPort = port;
    return faults_.bind;
  }
  platform::SocketStatus JoinGroup(std::uint32_t, std::uint32_t interfaceAddress) override {
    log_->steps.emplace_back("join");
    log_->joinedOn.push_back(interfaceAddress);
    return faults_.join;
  }
  platform::SocketStatus LeaveGroup(std::uint32_t, std::uint32_t interfaceAddress) override {
    log_->steps.emplace_back("leave");
    log_->leftOn.push_back(interfaceAddress);
    return faults_.leave;
  }
  platform::SocketStatus SendTo(std::span<const std::uint8_t> bytes, std::uint32_t address,
                                std::uint16_t port) override {
    log_->steps.emplace_back("send");
    log_->sent.push_back({std::string(bytes.begin(), bytes.end()), address, port});
    return faults_.send;
  }
  std::optional<std::size_t> ReceiveNoWait(std::span<std::uint8_t> buffer) override {
    ++log_->receiveCalls;
    if (log_->waiting.empty()) {
      return std::nullopt;
    }
    const std::string datagram = std::move(log_->waiting.front());
    log_->waiting.pop_front();
    if (datagram.size() > buffer.size()) {
      return std::nullopt;
    }
    std::copy(datagram.begin(), datagram.end(), buffer.begin());
    return datagram.size();
  }

 private:
  std::shared_ptr<FakeSocketLog> log_;
  FakeSocketFaults faults_;
};

// Hands out fake sockets; each one's log stays readable through `logs`.
class FakeUdpSocketFactory final : public platform::UdpSocketFactory {
 public:
  std::unique_ptr<platform::UdpSocket> CreateUdpSocket() override {
    if (failCreationAt && logs.size() == *failCreationAt) {
      failCreationAt.reset();
      ++refusedCreations;
      return nullptr;
    }
    auto log = std::make_shared<FakeSocketLog>();
    if (logs.size() < preloaded.size()) {
      log->waiting = preloaded[logs.size()];
    }
    logs.push_back(log);
    return std::make_unique<FakeUdpSocket>(log, faults);
  }

  FakeSocketFaults faults;
  std::optional<std::size_t> failCreationAt;  // refuse the creation with this number (from 0)
  int refusedCreations = 0;
  std::vector<std::deque<std::string>> preloaded;  // waiting datagrams of socket i
  std::vector<std::shared_ptr<FakeSocketLog>> logs;
};

}  // namespace netlaro::testing
