#include "cli/remote/sender_input.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <sstream>

namespace netlaro::cli {
namespace {

TEST(SenderInput, AnswersTheTypedLinesThenItsEndWhichStopsTheCommand) {
  std::stringbuf typed("y\nsecond line\n");
  // Shared: the reading thread may still hold it after the test has seen it set.
  const auto ended = std::make_shared<std::promise<void>>();
  std::future<void> endSeen = ended->get_future();
  SenderInput input(typed, [ended] { ended->set_value(); });
  std::string line;
  ASSERT_TRUE(std::getline(input.Answers(), line));
  EXPECT_EQ("y", line);
  ASSERT_TRUE(std::getline(input.Answers(), line));
  EXPECT_EQ("second line", line);
  EXPECT_FALSE(std::getline(input.Answers(), line));
  // Seen without anything asked: the command stops when the sender is gone.
  EXPECT_EQ(std::future_status::ready, endSeen.wait_for(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace netlaro::cli
