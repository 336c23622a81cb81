/*
 * Keeps replies in a binary heap whose front is the next to send; each gets a rising sequence
 * number that settles equal due times.
 */
#include "reply_queue.h"

#include <algorithm>

namespace netlaro::devsim {

// The standard heap functions put the greatest entry in front, so "greater" must mean earlier: due
// 5 comes out before due 9.
bool ReplyQueue::Later(const Entry& a, const Entry& b) {
  if (a.reply.dueMs != b.reply.dueMs) {
    return a.reply.dueMs > b.reply.dueMs;
  }
  return a.sequence > b.sequence;
}

bool ReplyQueue::Push(PendingReply reply) {
  if (entries_.size() >= capacity_) {
    return false;
  }
  entries_.push_back({nextSequence_++, std::move(reply)});
  std::push_heap(entries_.begin(), entries_.end(), Later);
  return true;
}

const PendingReply* ReplyQueue::Due(std::int64_t nowMs) const {
  if (entries_.empty() || entries_.front().reply.dueMs > nowMs) {
    return nullptr;
  }
  return &entries_.front().reply;
}

void ReplyQueue::PopFront() {
  if (entries_.empty()) {
    return;
  }
  std::pop_heap(entries_.begin(), entries_.end(), Later);
  entries_.pop_back();
}

std::optional<std::int64_t> ReplyQueue::NextDueMs() const {
  if (entries_.empty()) {
    return std::nullopt;
  }
  return entries_.front().reply.dueMs;
}

}  // namespace netlaro::devsim
