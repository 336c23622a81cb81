/*
 * Checks ParseDeviceReply and the lookups that read its result. A table of datagrams fixes which
 * texts are taken, what is stored and which line goes to the sink; a number in such a line is the
 * offset, counted from zero, at which parsing gave up. Further tests cover the given length, a
 * null buffer and a reply object used twice. The lookup tests show that FunctionIs, ResultIs,
 * HasParam and ParamValue answer from a valid reply and give nothing away from an invalid one.
 */
#include "protocol/reply_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/recording_sink.h"

namespace netlaro::protocol {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One datagram and what parsing it must give. The last three fields are compared only for a valid
// reply, so rows of refused datagrams leave them out.
struct ParseCase {
  const char* name;
  std::string datagram;
  bool valid;
  std::string diagnostic;  // empty when no line is expected
  std::string function = {};
  std::string result = {};
  // The comparator is part of the map's type, and two maps can be compared with == only if their
  // types are the same.
  std::map<std::string, std::string, std::less<>> params = {};
};

// Also the starting text of the reset and lookup tests: a change to its members changes what those
// expect.
const std::string kTwoMembers =
    R"({"Function":"GetNetworkInfo","Result":"Success","Return":{"Model":"CX-1","IP":"10.0.0.2"}})";

// The offsets can be counted by hand. In {"Function":"F"} the brace is at 0, the key at 1 to 10,
// the colon at 11 and the value at 12 to 14, so the closing brace, found where a comma must stand,
// is reported at 15. When the text ends too early, the offset is its length.
std::vector<ParseCase> Cases() {
  using namespace std::string_literals;
  // Two rules explain the odd rows. An opening brace as a member's value is stored as the text {
  // and opens nothing, so in "V":{}} the first closing brace ends Return and the second ends the
  // reply. And Return may close directly after its opening brace or after a comma, but once white
  // space follows either of these, a key must come: hence the errors at 40 and 48.
  return {
      {"three keys, two members",
       kTwoMembers,
       true,
       "",
       "GetNetworkInfo",
       "Success",
       {{"Model", "CX-1"}, {"IP", "10.0.0.2"}}},
      {"white space of all four kinds between every token",
       " \t\r\n{ \t\"Function\"\r\n:\n\"F\" , \"Result\" : \"R\" ,\t\"Return\" : {\"A\" : \"1\" ,"
       " \"B\":\"2\" } \r\n} \n\t",
       true,
       "",
       "F",
       "R",
       {{"A", "1"}, {"B", "2"}}},
      {"Function and Result only", R"({"Function":"F","Result":"R"})", true, "", "F", "R", {}},
      {"Function only: the comma must stand at the closing brace", R"({"Function":"F"})", false,
       "Parse Error (at 15)"},
      {"Result first", R"({"Result":"R","Function":"F"})", false, "Parse Error (Function)"},
      {"Function in other letter case", R"({"function":"F","Result":"R"})", false,
       "Parse Error (Function)"},
      {"second key not Result", R"({"Function":"F","Outcome":"R"})", false, "Parse Error (Result)"},
      {"third key not Return", R"({"Function":"F","Result":"R","Params":{}})", false,
       "Parse Error (Return)"},
      {"Return as an ordinary text", R"({"Function":"F","Result":"R","Return":"x"})", false,
       "Parse Error (Return)"},
      {"Return as the quoted text {",
       R"({"Function":"F","Result":"R","Return":"{""A":"1"}})",
       true,
       "",
       "F",
       "R",
       {{"A", "1"}}},
      {"number value", R"({"Function":12})", false, "Parse Error (at 12)"},
      {"true value", R"({"Function":"F","Result":true})", false, "Parse Error (at 25)"},
      {"null value", R"({"Function":"F","Result":"R","Return":{"A":null}})", false,
       "Parse Error (at 43)"},
      {"array value", R"({"Function":["F"]})", false, "Parse Error (at 12)"},
      {"empty Return object",
       R"({"Function":"F","Result":"R","Return":{}})",
       true,
       "",
       "F",
       "R",
       {}},
      {"Return object with only white space", R"({"Function":"F","Result":"R","Return":{ }})",
       false, "Parse Error (at 40)"},
      {"comma right before the Return's closing brace",
       R"({"Function":"F","Result":"R","Return":{"A":"1",}})",
       true,
       "",
       "F",
       "R",
       {{"A", "1"}}},
      {"comma, white space, closing brace", R"({"Function":"F","Result":"R","Return":{"A":"1", }})",
       false, "Parse Error (at 48)"},
      {"repeated key keeps its first value",
       R"({"Function":"F","Result":"R","Return":{"A":"1","A":"2"}})",
       true,
       "",
       "F",
       "R",
       {{"A", "1"}}},
      {"nested object stored as {",
       R"({"Function":"F","Result":"R","Return":{"V":{}})",
       true,
       "",
       "F",
       "R",
       {{"V", "{"}}},
      {"non-empty nested object", R"({"Function":"F","Result":"R","Return":{"V":{"W":"1"}}})",
       false, "Parse Error (at 44)"},
      {"zero byte after the reply", R"({"Function":"F","Result":"R"})"s + '\0', false,
       "Parse Warn (at 29)"},
      {"second object after the reply", R"({"Function":"F","Result":"R"} {})", false,
       "Parse Warn (at 30)"},
      {"empty datagram", "", false, "Parse Error (at 0)"},
      {"no opening brace", R"(["Function"])", false, "Parse Error (at 0)"},
      {"value not closed before the end", R"({"Function":"F)", false, "Parse Error (at 14)"},
      {"key not closed before the end", R"({"Func)", false, "Parse Error (at 6)"},
      {"reply not closed", R"({"Function":"F","Result":"R")", false, "Parse Error (at 28)"},
      {"Return not closed", R"({"Function":"F","Result":"R","Return":{"A":"1")", false,
       "Parse Error (at 46)"},
      {"backslash is an ordinary byte and ends before the quote",
       R"({"Function":"F\","Result":"R\\"})",
       true,
       "",
       "F\\",
       "R\\\\",
       {}},
      {"empty key and value",
       R"({"Function":"","Result":"","Return":{"":""}})",
       true,
       "",
       "",
       "",
       {{"", ""}}},
      {"bytes above 0x7F kept as they stand",
       "{\"Function\":\"\xE6\x97\xA5\",\"Result\":\"\xFF\"}",
       true,
       "",
       "\xE6\x97\xA5",
       "\xFF",
       {}},
  };
}

TEST(ReplyParser, ParsesTheNarrowGrammar) {
  for (const ParseCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Sink and reply are new for each case, so no line or value of an earlier row can be mistaken
    // for this one's.
    netlaro::testing::RecordingSink sink;
    DeviceReply reply;
    const bool parsed = ParseDeviceReply(reinterpret_cast<const std::uint8_t*>(c.datagram.data()),
                                         c.datagram.size(), reply, sink);
    EXPECT_EQ(c.valid, parsed);
    EXPECT_EQ(c.valid, reply.valid);
    if (c.diagnostic.empty()) {
      EXPECT_THAT(sink.lines, IsEmpty());
    } else {
      // Exactly one line: parsing stops at the first error. Bytes after a complete reply give a
      // "Parse Warn" line, but the reply is invalid all the same.
      EXPECT_THAT(sink.lines, ElementsAre(c.diagnostic));
    }
    // A refused datagram may have filled part of the reply before the error, so its fields are not
    // compared.
    if (c.valid) {
      EXPECT_EQ(c.function, reply.function);
      EXPECT_EQ(c.result, reply.result);
      EXPECT_EQ(c.params, reply.params);
    }
  }
}

TEST(ReplyParser, ReadsNothingBeyondTheGivenLength) {
  // The reply is followed by bytes that would make it invalid if they were read.
  const std::string buffer = R"({"Function":"F","Result":"R"}garbage)";
  netlaro::testing::RecordingSink sink;
  DeviceReply reply;
  // The reply takes up offsets 0 to 28, so a length of 29 ends right after its closing brace and
  // "garbage" begins at the first byte outside.
  EXPECT_TRUE(
      ParseDeviceReply(reinterpret_cast<const std::uint8_t*>(buffer.data()), 29, reply, sink));
  EXPECT_THAT(sink.lines, IsEmpty());
}

TEST(ReplyParser, NoBufferFailsWithoutDiagnostic) {
  netlaro::testing::RecordingSink sink;
  DeviceReply reply;
  // Set beforehand, so that the check below proves the call clears the flag even when it has
  // nothing to parse.
  reply.valid = true;
  EXPECT_FALSE(ParseDeviceReply(nullptr, 10, reply, sink));
  EXPECT_FALSE(reply.valid);
  // Unlike an empty datagram, which is reported as "Parse Error (at 0)", a null buffer is refused
  // silently, whatever the length says.
  EXPECT_THAT(sink.lines, IsEmpty());
}

TEST(ReplyParser, ResetsTheReplyBeforeParsing) {
  netlaro::testing::RecordingSink sink;
  DeviceReply reply;
  ASSERT_TRUE(ParseDeviceReply(reinterpret_cast<const std::uint8_t*>(kTwoMembers.data()),
                               kTwoMembers.size(), reply, sink));
  // This reply has no Return, so nothing in it would overwrite the Model and IP left by the first
  // one; only a reset removes them.
  const std::string second = R"({"Function":"G","Result":"S"})";
  ASSERT_TRUE(ParseDeviceReply(reinterpret_cast<const std::uint8_t*>(second.data()), second.size(),
                               reply, sink));
  EXPECT_THAT(reply.params, IsEmpty());
}

TEST(ReplyLookups, AnswerFromAValidReply) {
  netlaro::testing::RecordingSink sink;
  DeviceReply reply;
  ASSERT_TRUE(ParseDeviceReply(reinterpret_cast<const std::uint8_t*>(kTwoMembers.data()),
                               kTwoMembers.size(), reply, sink));
  EXPECT_TRUE(FunctionIs(reply, "GetNetworkInfo"));
  EXPECT_FALSE(FunctionIs(reply, "getnetworkinfo"));
  // A mere beginning of the name does not match: the whole text is compared, and letter case
  // counts.
  EXPECT_FALSE(FunctionIs(reply, "GetNetworkInf"));
  EXPECT_TRUE(ResultIs(reply, "Success"));
  EXPECT_FALSE(ResultIs(reply, "success"));
  EXPECT_TRUE(HasParam(reply, "Model"));
  EXPECT_FALSE(HasParam(reply, "model"));
  EXPECT_EQ(std::optional<std::string_view>("CX-1"), ParamValue(reply, "Model"));
  // An absent key gives no value, which differs from a key whose value is empty.
  EXPECT_EQ(std::nullopt, ParamValue(reply, "MAC"));
}

TEST(ReplyLookups, AnswerFalseOrNoneForAnInvalidReply) {
  // Everything up to the trailing byte was read and stored, yet nothing may be seen.
  const std::string datagram = kTwoMembers + "x";
  netlaro::testing::RecordingSink sink;
  DeviceReply reply;
  ASSERT_FALSE(ParseDeviceReply(reinterpret_cast<const std::uint8_t*>(datagram.data()),
                                datagram.size(), reply, sink));
  // The same questions about the text without the "x" are answered with yes or a value in the test
  // above, so here the refusal comes from the reply being invalid.
  EXPECT_FALSE(FunctionIs(reply, "GetNetworkInfo"));
  EXPECT_FALSE(ResultIs(reply, "Success"));
  EXPECT_FALSE(HasParam(reply, "Model"));
  EXPECT_EQ(std::nullopt, ParamValue(reply, "Model"));
}

}  // namespace
}  // namespace netlaro::protocol
