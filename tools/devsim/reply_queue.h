#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ipv4_address.h"

namespace netlaro::devsim {

// Where one reply goes: an IPv4 address and a port in host order.
struct ReplyDestination {
  platform::Ipv4Address address{};
  std::uint16_t port = 0;
};

struct PendingReply {
  std::int64_t dueMs = 0;  // milliseconds since start
  std::size_t link = 0;
  ReplyDestination destination;
  std::string bytes;
};

// Replies waiting for their send time, earliest first; replies due at the same
// time leave in the order they came. Holds at most `capacity` replies, so a
// flood of requests cannot grow memory without bound.
class ReplyQueue {
 public:
  explicit ReplyQueue(std::size_t capacity) : capacity_(capacity) {}

  // Adds the reply; answers false and drops it when the queue is full.
  [[nodiscard]] bool Push(PendingReply reply);

  // The earliest reply if it is due at `nowMs`, else null. It stays queued
  // until PopFront, so that a send that must be retried keeps its place.
  [[nodiscard]] const PendingReply* Due(std::int64_t nowMs) const;
  void PopFront();

  [[nodiscard]] std::optional<std::int64_t> NextDueMs() const;
  [[nodiscard]] std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::uint64_t sequence;
    PendingReply reply;
  };
  static bool Later(const Entry& a, const Entry& b);

  std::size_t capacity_;
  std::uint64_t nextSequence_ = 0;
  std::vector<Entry> entries_;  // a heap under Later
};

inline constexpr std::size_t kMostPendingReplies = 65536;

}  // namespace netlaro::devsim
