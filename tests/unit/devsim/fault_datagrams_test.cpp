/*
 * Composes the datagram of each fault kind for one made-up device and checks in what way it is
 * bad. Some kinds must fail the strict reader, while others parse well and are wrong only in their
 * function, result or text lengths. The random generator is part of the fixture, so successive
 * calls within a test draw on one sequence that starts from a fixed seed.
 */
#include "fault_datagrams.h"

#include <gtest/gtest.h>

#include "narrow_reply.h"
#include "protocol/protocol_constants.h"
#include "reply_text.h"

namespace netlaro::devsim {
namespace {

class DevsimFaultDatagrams : public ::testing::Test {
 protected:
  // Not for kDuplicate: ComposeFaultDatagram returns nullopt for it, and the dereference would be
  // undefined.
  std::string Compose(FaultKind kind) { return *ComposeFaultDatagram(kind, stranger_, random_); }

  SimulatedDevice stranger_{"CX-100", "FAULT-X",      "00-1B-2C-F0-00-10",
                            "Off",    "10.77.254.16", "255.255.0.0",
                            "",       "HDMI",         "lab-l0"};
  std::mt19937_64 random_{42};
};

TEST_F(DevsimFaultDatagrams, BrokenRepliesAreRefusedByTheNarrowGrammar) {
  for (const FaultKind kind : {FaultKind::kMalformed, FaultKind::kLeadingSpace, FaultKind::kNotJson,
                               FaultKind::kOversized}) {
    SCOPED_TRACE(FaultName(kind));
    EXPECT_EQ(std::nullopt, ReadNarrowReply(Compose(kind)));
  }
  const std::string good = ComposeNetworkInfoReply(stranger_);
  const std::string malformed = Compose(FaultKind::kMalformed);
  // A full reply ends with one brace for Return and one for the whole object, so without them the
  // text just stops after the last member.
  EXPECT_EQ(good.substr(0, good.size() - 2), malformed);  // cut before its two closing braces
  EXPECT_EQ(" " + good, Compose(FaultKind::kLeadingSpace));
}

TEST_F(DevsimFaultDatagrams, OversizedIsAFullReplyOfTheReceiveBufferThenBlanks) {
  const std::string oversized = Compose(FaultKind::kOversized);
  ASSERT_EQ(kOversizedLength, oversized.size());
  // What a receiver with a buffer of that size would be left with. It is a complete and valid
  // reply, so only the length of the datagram gives the fault away.
  const std::string head = oversized.substr(0, protocol::kReceiveBufferSize);
  const auto reply = ReadNarrowReply(head);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(stranger_.mac, reply->Member("MAC"));
  EXPECT_EQ(stranger_.ip, reply->Member("IP"));
  EXPECT_EQ(std::string(kOversizedLength - protocol::kReceiveBufferSize, ' '),
            oversized.substr(protocol::kReceiveBufferSize));
}

TEST_F(DevsimFaultDatagrams, WellFormedFaultsDescribeTheStranger) {
  const struct {
    FaultKind kind;
    const char* function;
    const char* result;
  } cases[] = {
      {FaultKind::kWrongFunction, "GetNetworkInfoX", "Success"},
      {FaultKind::kWrongResult, "GetNetworkInfo", "Failure"},
      {FaultKind::kLongTexts, "GetNetworkInfo", "Success"},
  };
  for (const auto& [kind, function, result] : cases) {
    SCOPED_TRACE(FaultName(kind));
    const auto reply = ReadNarrowReply(Compose(kind));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(function, reply->function);
    EXPECT_EQ(result, reply->result);
    EXPECT_EQ(stranger_.ip, reply->Member("IP"));
  }
  // The loop has already read this kind successfully, so the reply is dereferenced without another
  // check.
  const auto longTexts = ReadNarrowReply(Compose(FaultKind::kLongTexts));
  EXPECT_GT(longTexts->Member("MAC")->size(), 2 * kLongestMac);
  EXPECT_GT(longTexts->Member("DeviceName")->size(), kLongestDeviceName);
  // The long text begins with the stranger's real MAC, so a receiver that cuts it to fit could
  // take it for a proper one.
  EXPECT_EQ(0u, longTexts->Member("MAC")->find(stranger_.mac));
}

TEST_F(DevsimFaultDatagrams, NotJsonIsRandomButRepeatableForASeed) {
  // Same seed as random_. Both generators serve the same calls in the same order, so the two
  // series have to stay equal throughout.
  std::mt19937_64 sameSeed{42};
  std::vector<std::string> first;
  std::vector<std::string> again;
  for (int i = 0; i < 50; ++i) {
    first.push_back(Compose(FaultKind::kNotJson));
    again.push_back(*ComposeFaultDatagram(FaultKind::kNotJson, stranger_, sameSeed));
    EXPECT_NE('{', first.back().front());
    EXPECT_GE(first.back().size(), 16u);
  }
  EXPECT_EQ(first, again);
  // Two datagrams in a row differ, so the generator moves on between calls and does not start
  // again.
  EXPECT_NE(first[0], first[1]);
}

TEST_F(DevsimFaultDatagrams, DuplicateHasNoDatagramOfItsOwn) {
  // A duplicate repeats the replies of the good devices, which is the lab's work, so there is
  // nothing to compose for the stranger.
  EXPECT_EQ(std::nullopt, ComposeFaultDatagram(FaultKind::kDuplicate, stranger_, random_));
}

TEST(DevsimFaultKind, NamesReadBack) {
  for (const FaultKind kind : kAllFaultKinds) {
    EXPECT_EQ(kind, FaultFromName(FaultName(kind)));
  }
  // Names are compared with letter case: the right spelling is "malformed".
  EXPECT_EQ(std::nullopt, FaultFromName("Malformed"));
}

}  // namespace
}  // namespace netlaro::devsim
