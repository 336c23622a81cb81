/*
 * Sends requests through EncodeRemoteRequest and back through ReadRemoteRequest, then feeds the
 * reader damaged streams that it has to refuse. Fields travel as a length, a colon, that many
 * bytes and a newline, so their content needs no escaping. The reader takes a stream and a size
 * limit and answers either a request or an error text. MajorVersion is tested apart from these.
 */
#include "cli/remote/remote_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace netlaro::cli {
namespace {

TEST(RemoteRequest, EveryByteOfEveryArgumentComesBackAsGiven) {
  RemoteRequest sent;
  sent.version = "1.0.0.9";
  // The explicit length 8 keeps the whole nul argument: built from the bare literal, the string
  // would stop after "nul".
  sent.arguments = {"plan",
                    "--match-model",
                    "x;touch /tmp/owned",
                    "$(reboot) `id` %PATH% & | > <",
                    "'\"\\",
                    "line one\nline two\r\n",
                    std::string("nul\0byte", 8),
                    "",
                    "12:34\n"};
  sent.input = "mac,name,ip,mask,gateway\r\n00:1B:2C:00:00:01,,10.77.1.5,255.255.0.0,\r\n";
  sent.answers = true;
  std::istringstream in(EncodeRemoteRequest(sent) + "y\n");
  const RemoteRequestRead read = ReadRemoteRequest(in, 1024);
  ASSERT_TRUE(read.request) << read.error;
  EXPECT_EQ(sent.version, read.request->version);
  EXPECT_EQ(sent.arguments, read.request->arguments);
  EXPECT_EQ(sent.input, read.request->input);
  EXPECT_TRUE(read.request->answers);
  // What follows the request (the terminal's answers) is left unread.
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ("y", rest);
}

TEST(RemoteRequest, NoInputAndNoArgumentsAreAsValidAsAny) {
  std::istringstream in(EncodeRemoteRequest({"2.0.0", {}, std::nullopt, false}));
  const RemoteRequestRead read = ReadRemoteRequest(in, 16);
  ASSERT_TRUE(read.request) << read.error;
  EXPECT_TRUE(read.request->arguments.empty());
  EXPECT_FALSE(read.request->input);
  EXPECT_FALSE(read.request->answers);
}

TEST(RemoteRequest, RefusesWhatIsNotOneWholeRequest) {
  // The two cut cases are taken from this valid encoding, so the cut is their one defect. Three
  // bytes into "--times" leaves "--t" in a field that promised seven.
  const std::string whole =
      EncodeRemoteRequest({"1.0.0", {"search", "--times", "1"}, "plan", false});
  // The hand-written streams hold header, version, answers flag, argument count, then the
  // arguments. With "3:search" the reader takes "sea" and finds "r" where the newline has to be;
  // 99 bytes exceed the limit of 64 used below.
  const struct {
    std::string name;
    std::string bytes;
    std::string error;  // a part of the error
  } cases[] = {
      {"empty", "", "ends before its header"},
      {"a shell's words", "search --times 1\n", "not a number"},
      {"another header", "24:netlaro-remote-request/9\n", "does not start as a request"},
      {"cut inside an argument", whole.substr(0, whole.find("--times") + 3), "ends inside"},
      {"cut before the input", whole.substr(0, whole.find("5:input")),
       "ends before its input field"},
      {"a length that lies", "24:netlaro-remote-request/1\n5:1.0.0\n10:no-answers\n1:1\n3:search\n",
       "does not end where its length says"},
      {"too many arguments", "24:netlaro-remote-request/1\n5:1.0.0\n10:no-answers\n4:9999\n",
       "argument count"},
      {"a field over the limit",
       "24:netlaro-remote-request/1\n5:1.0.0\n10:no-answers\n1:1\n99:" + std::string(99, 'x') +
           "\n",
       "longer than 64 bytes"},
      {"an endless length", "999999999999999:", "not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.bytes);
    const RemoteRequestRead read = ReadRemoteRequest(in, 64);
    EXPECT_FALSE(read.request);
    EXPECT_THAT(read.error, testing::HasSubstr(c.error));
  }
}

TEST(RemoteRequest, MajorVersionOfAVersionOrItsLine) {
  EXPECT_EQ(1, MajorVersion("1.0.0.9"));
  // The words before the version are skipped, so 12 comes from "12.3.4". Text without a leading
  // number there gives no value, not 0.
  EXPECT_EQ(12, MajorVersion("netlaro-cli 12.3.4"));
  EXPECT_EQ(std::nullopt, MajorVersion("netlaro-cli"));
  EXPECT_EQ(std::nullopt, MajorVersion("x.1"));
}

}  // namespace
}  // namespace netlaro::cli
