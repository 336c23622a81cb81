#include "reply_text.h"

#include <gtest/gtest.h>

#include "generated_devices.h"
#include "narrow_reply.h"

namespace netlaro::devsim {
namespace {

SimulatedDevice Camera() {
  SimulatedDevice device;
  device.model = "ZD-KR270";
  device.deviceName = "";
  device.mac = "00:1b:2c:0a:0b:0c";
  device.dhcp = "On";
  device.ip = "10.77.1.5";
  device.subnet = "255.255.0.0";
  device.gateway = "";
  device.videoOutput = "SDI";
  device.link = "lab-l0";
  return device;
}

TEST(DevsimReplyText, NetworkInfoReplyIsExact) {
  // Key order and the absence of blanks are part of the expected bytes. An empty DeviceName or
  // GATEWAY still appears as a member, while a failure carries no Return at all.
  EXPECT_EQ(R"({"Function":"GetNetworkInfo","Result":"Success","Return":{"Model":"ZD-KR270",)"
            R"("DeviceName":"","MAC":"00:1b:2c:0a:0b:0c","DHCP":"On","IP":"10.77.1.5",)"
            R"("SUBNET":"255.255.0.0","GATEWAY":"","VideoOutput":"SDI"}})",
            ComposeNetworkInfoReply(Camera()));
  EXPECT_EQ(R"({"Function":"SetNetworkInfo","Result":"Failure"})",
            ComposeResultReply(kSetNetworkInfo, kFailure));
}

TEST(DevsimReplyText, EveryGeneratedDeviceGivesANarrowReplyWithItsTexts) {
  const std::vector<LinkInfo> links = {{"a", platform::Ipv4Address::FromOctets(10, 77, 0, 2), 24},
                                       {"b", platform::Ipv4Address::FromOctets(10, 78, 0, 2), 24}};
  for (const SimulatedDevice& device : GenerateDevices(300, links)) {
    SCOPED_TRACE(device.mac);
    const auto reply = ReadNarrowReply(ComposeNetworkInfoReply(device));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ("GetNetworkInfo", reply->function);
    EXPECT_EQ("Success", reply->result);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Model", device.model},     {"DeviceName", device.deviceName},
        {"MAC", device.mac},         {"DHCP", device.dhcp},
        {"IP", device.ip},           {"SUBNET", device.subnet},
        {"GATEWAY", device.gateway}, {"VideoOutput", device.videoOutput}};
    EXPECT_EQ(expected, reply->members);
  }
  for (const auto function : {kGetNetworkInfo, kReadyToDiscovery, kSetNetworkInfo}) {
    const auto reply = ReadNarrowReply(ComposeResultReply(function, kSuccess));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(function, reply->function);
    EXPECT_FALSE(reply->hasReturn);
  }
}

TEST(DevsimReplyText, NarrowReaderRefusesWhatTheRepliesMustNeverBe) {
  // The reader of these tests must itself tell good from bad.
  const char* refused[] = {
      R"({"Function":"F","Result":"R"} )",                  // a trailing blank
      R"( {"Function":"F","Result":"R"})",                  // a leading blank
      R"({"Function":"F", "Result":"R"})",                  // a blank inside
      R"({"Function":"F","Result":"R","Return":{"k":1}})",  // a number
      R"({"Function":"F","Result":"R","Return":{"k":"a\b"}})",
      R"({"Result":"R","Function":"F"})",
      R"({"Function":"F","Result":"R","Return":{"k":"v",}})",
      R"({"Function":"F","Result":"R","Return":{"k":"v"}}})",  // a brace too many
  };
  // Several of these are valid JSON, such as the swapped keys, the number and the \b escape, so
  // the reader accepts less than a JSON parser would.
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_EQ(std::nullopt, ReadNarrowReply(text));
  }
  EXPECT_TRUE(ReadNarrowReply(R"({"Function":"F","Result":"R","Return":{}})"));
}

TEST(DevsimDeviceText, RefusesTextsThatWouldBreakOrOverflowAReply) {
  const struct {
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(SimulatedDevice&);
    const char* problem;
  } cases[] = {
      {[](SimulatedDevice& d) { d.model.clear(); }, "Model is empty"},
      {[](SimulatedDevice& d) { d.mac.clear(); }, "MAC is empty"},
      {[](SimulatedDevice& d) { d.dhcp.clear(); }, "DHCP is empty"},
      {[](SimulatedDevice& d) { d.mac = std::string(24, 'A'); }, "MAC is longer than 23 bytes"},
      {[](SimulatedDevice& d) { d.deviceName = std::string(32, 'N'); },
       "DeviceName is longer than 31 bytes"},
      {[](SimulatedDevice& d) { d.deviceName = "a\"b"; }, "DeviceName holds a double quote"},
      {[](SimulatedDevice& d) { d.model = "a\\b"; }, "Model holds a backslash"},
      {[](SimulatedDevice& d) { d.gateway = "1.2.3.4\n"; }, "GATEWAY holds a control byte"},
      {[](SimulatedDevice& d) { d.ip = "10.77.1.256"; }, "IP is not a dotted IPv4 address"},
      {[](SimulatedDevice& d) { d.subnet = "255.255.0"; }, "SUBNET is not a dotted IPv4 address"},
      {[](SimulatedDevice& d) { d.gateway = "gw"; }, "GATEWAY is not a dotted IPv4 address"},
  };
  EXPECT_EQ(std::nullopt, DeviceTextProblem(Camera()));  // empty name and gateway are fine
  for (const auto& [change, problem] : cases) {
    SCOPED_TRACE(problem);
    // A fresh copy per case, so the reported problem can only stem from the one field just
    // changed.
    SimulatedDevice device = Camera();
    change(device);
    EXPECT_EQ(problem, DeviceTextProblem(device));
  }
  SimulatedDevice japanese = Camera();
  // Three characters of three bytes each, all 0x80 or above: such bytes are neither control bytes
  // nor quotes, and 9 bytes stay below the limit of 31.
  japanese.deviceName = "\xE3\x82\xAB\xE3\x83\xA1\xE3\x83\xA9";  // bytes, not syntax
  // 23 bytes is the longest MAC accepted, one less than the refused case above. The check does not
  // ask for MAC syntax.
  japanese.mac = std::string(23, 'A');
  EXPECT_EQ(std::nullopt, DeviceTextProblem(japanese));
}

}  // namespace
}  // namespace netlaro::devsim
