/*
 * Checks the log line written for a received datagram, with its byte escaping, and the seeded
 * picker of reply delays.
 */
#include "datagram_log.h"

#include <gtest/gtest.h>

#include "delay_picker.h"

namespace netlaro::devsim {
namespace {

TEST(DevsimDatagramLog, EscapesEveryByteThatIsNotPlainPrintableAscii) {
  EXPECT_EQ(R"({"Function":"GetNetworkInfo"})", EscapeBytes(R"({"Function":"GetNetworkInfo"})"));
  // The explicit length of 8 is needed because the text starts with a zero byte, where a plain C
  // string would end.
  EXPECT_EQ(R"(\x00\x0A\x1F \x7F\x80\xFF~)", EscapeBytes(std::string("\0\n\x1F \x7F\x80\xFF~", 8)));
  // A backslash is escaped too, so a logged "\x41" can only mean four bytes.
  EXPECT_EQ(R"(\x5Cx41)", EscapeBytes(R"(\x41)"));
}

// The length counts the raw bytes: "a\nb " is 4, although its escaped form is longer.
TEST(DevsimDatagramLog, OneLinePerDatagramWithTimeLinkSenderAndLength) {
  EXPECT_EQ("1532 lab-l0 10.77.0.1:80 4 a\\x0Ab \n",
            ReceivedLine(1532, "lab-l0", "10.77.0.1:80", "a\nb "));
  EXPECT_EQ("0 lab-l1 10.78.0.1:5000 0 \n", ReceivedLine(0, "lab-l1", "10.78.0.1:5000", ""));
}

TEST(DevsimDelayPicker, StaysInItsWindowAndRepeatsForASeed) {
  DelayPicker picker({5, 9}, 3);
  DelayPicker again({5, 9}, 3);
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 200; ++i) {
    const std::uint32_t delay = picker.NextMs();
    EXPECT_EQ(delay, again.NextMs());
    EXPECT_GE(delay, 5u);
    EXPECT_LE(delay, 9u);
    seen.insert(delay);
  }
  // Both ends of the window belong to it, so 5 to 9 gives five different delays.
  EXPECT_EQ(5u, seen.size());
  DelayPicker fixed({0, 0}, 3);
  EXPECT_EQ(0u, fixed.NextMs());
}

}  // namespace
}  // namespace netlaro::devsim
