/*
 * Drives a ReplyQueue with hand-picked millisecond times, so no clock or socket takes part.
 * SendDue drains the queue by alternating Due, which only looks at the front reply, with PopFront,
 * which removes it; order and capacity are then judged from the bytes that came out.
 */
#include "reply_queue.h"

#include <gtest/gtest.h>

namespace netlaro::devsim {
namespace {

PendingReply At(std::int64_t dueMs, std::string bytes) {
  return {dueMs, 0, {}, std::move(bytes)};
}

std::vector<std::string> SendDue(ReplyQueue& queue, std::int64_t nowMs) {
  std::vector<std::string> sent;
  while (const PendingReply* reply = queue.Due(nowMs)) {
    // The bytes are copied before PopFront, because the pointer from Due refers to the reply that
    // the pop removes.
    sent.push_back(reply->bytes);
    queue.PopFront();
  }
  return sent;
}

TEST(DevsimReplyQueue, ReleasesRepliesByDueTimeAndKeepsArrivalOrderWithinATime) {
  ReplyQueue queue(16);
  for (auto [due, bytes] : {std::pair{30, "c"}, {10, "a1"}, {20, "b"}, {10, "a2"}, {10, "a3"}}) {
    ASSERT_TRUE(queue.Push(At(due, bytes)));
  }
  EXPECT_EQ(10, queue.NextDueMs());
  EXPECT_TRUE(SendDue(queue, 9).empty());
  EXPECT_EQ((std::vector<std::string>{"a1", "a2", "a3"}), SendDue(queue, 10));
  EXPECT_EQ((std::vector<std::string>{"b", "c"}), SendDue(queue, 100));
  EXPECT_EQ(std::nullopt, queue.NextDueMs());
}

TEST(DevsimReplyQueue, ADueReplyStaysUntilPoppedSoAFullSocketCanRetry) {
  ReplyQueue queue(4);
  ASSERT_TRUE(queue.Push(At(0, "first")));
  ASSERT_TRUE(queue.Push(At(0, "second")));
  EXPECT_EQ("first", queue.Due(5)->bytes);
  EXPECT_EQ("first", queue.Due(6)->bytes);
  queue.PopFront();
  EXPECT_EQ("second", queue.Due(6)->bytes);
}

TEST(DevsimReplyQueue, DropsRepliesBeyondItsCapacity) {
  ReplyQueue queue(2);
  EXPECT_TRUE(queue.Push(At(5, "a")));
  EXPECT_TRUE(queue.Push(At(5, "b")));
  // The refused reply has the earliest due time: a full queue turns the newcomer away and evicts
  // nothing.
  EXPECT_FALSE(queue.Push(At(1, "c")));
  EXPECT_EQ(2u, queue.Size());
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), SendDue(queue, 5));
  EXPECT_TRUE(queue.Push(At(5, "d")));  // room again once sent
}

}  // namespace
}  // namespace netlaro::devsim
