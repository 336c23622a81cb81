#include "settings/device_settings_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "devicelist/device_records.h"
#include "discovery/device_reply_text.h"
#include "discovery/fixed_text.h"
#include "fakes/fake_arp_table.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_settings_prompt.h"
#include "fakes/fake_udp_socket.h"
#include "platform/ipv4_address.h"
#include "protocol/diagnostic_sink.h"
#include "settings/address_clash.h"

namespace netlaro::settings {
namespace {

using discovery::StoredText;
using ::testing::ElementsAre;
using testing::FakeArpTable;

// The request carries this text with its dashes, as listed, while the ARP entry gets the six bytes
// it stands for.
constexpr const char* kMac = "00-11-22-AA-BB-CC";

std::string SuccessAnswer() {
  testing::ReplyFields fields;
  fields.function = "SetNetworkInfo";
  return testing::ReplyText(fields);
}

// The device's GetNetworkInfo answer: as listed (row 1 of the fixture) unless changed.
testing::ReplyFields Listed() {
  testing::ReplyFields fields;
  fields.deviceName = "Gate";
  fields.dhcp = "On";
  fields.ip = "10.77.1.20";
  fields.subnet = "255.255.255.0";
  fields.gateway = "10.77.1.1";
  fields.mac = kMac;
  return fields;
}

// The answer of a device that took the fixture's new settings.
testing::ReplyFields Changed() {
  testing::ReplyFields fields = Listed();
  fields.deviceName = "Door";
  fields.dhcp = "Off";
  fields.ip = "10.77.1.40";
  fields.gateway = "255.255.255.255";
  return fields;
}

std::string Answer(const testing::ReplyFields& fields) {
  return testing::ReplyText(fields);
}

// Another device's answer, which every query also brings.
std::string OtherDevicesAnswer() {
  testing::ReplyFields fields;
  fields.mac = "00:11:22:33:44:55";
  fields.ip = "10.77.1.30";
  return testing::ReplyText(fields);
}

// One device, row 1 of two, on a PC with one interface (index 7, 10.77.1.1).
class ChangeDeviceSettingsTest : public ::testing::Test {
 protected:
  ChangeDeviceSettingsTest() {
    testing::AppendRecord(*devices, {.deviceName = "Other", .ip = "10.77.1.30"});
    testing::AppendRecord(*devices, {.model = "NX-200",
                                     .deviceName = "Gate",
                                     .mac = kMac,
                                     .dhcp = "On",
                                     .ip = "10.77.1.20",
                                     .subnet = "255.255.255.0",
                                     .gateway = "10.77.1.1"});
    interfaces.count = 1;
    interfaces.entries[0].ifIndex = 7;
    interfaces.entries[0].address = platform::Ipv4Address::FromOctets(10, 77, 1, 1);
    sockets.clock = &clock;
  }

  SettingResult Run() { return ChangeDeviceSettings(context, Device(), values, prompt); }

  const discovery::DeviceRecord& Device() const { return devices->records[1]; }

  // The SetNetworkInfo requests sent, over every socket.
  std::vector<std::string> SetRequests() const {
    // Queries before and after the change go through the same factory, so the logs are filtered by
    // function name.
    std::vector<std::string> sent;
    for (const auto& log : sockets.logs) {
      for (const auto& datagram : log->sent) {
        if (datagram.bytes.find("SetNetworkInfo") != std::string::npos) {
          sent.push_back(datagram.bytes);
        }
      }
    }
    return sent;
  }

  std::unique_ptr<discovery::DeviceTable> devices = std::make_unique<discovery::DeviceTable>();
  discovery::InterfaceTable interfaces;
  FakeArpTable arp;
  testing::FakeUdpSocketFactory sockets;
  testing::FakeClock clock;
  protocol::SilentSink sink;
  SettingsCommandContext context{
      *devices, interfaces,     {},
      arp,      sockets,        clock,
      sink,     text::kEnglish, ExchangePolicy{.freshLook = false, .verify = false}};
  DeviceSettings values{"Door", platform::Ipv4Address::FromOctets(10, 77, 1, 40),
                        platform::Ipv4Address::FromOctets(255, 255, 255, 0), std::nullopt};
  testing::FakeSettingsPrompt prompt;
};

TEST_F(ChangeDeviceSettingsTest, BlankGatewaySucceeds) {
  sockets.preloaded = {{SuccessAnswer()}};
  const SettingResult result = Run();
  EXPECT_EQ(SettingOutcome::Succeeded, result.outcome);

  // The old address is pinned to the device's MAC before anything is asked.
  EXPECT_THAT(arp.operations, ElementsAre(FakeArpTable::Flush(7),
                                          FakeArpTable::AddStatic(
                                              7, platform::Ipv4Address::FromOctets(10, 77, 1, 20),
                                              {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC})));
  ASSERT_EQ(1u, prompt.confirmations.size());
  // The box names the device last: its MAC and the address it has now.
  EXPECT_TRUE(prompt.confirmations[0].ends_with(
      "\r\tDefault Gateway: \r\tMAC Address: 00-11-22-AA-BB-CC (now 10.77.1.20)"))
      << prompt.confirmations[0];
  EXPECT_THAT(SetRequests(),
              ElementsAre(R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"Door",)"
                          R"("DHCP":"Off","IP":"10.77.1.40","SUBNET":"255.255.255.0",)"
                          R"("GATEWAY":"255.255.255.255","MAC":"00-11-22-AA-BB-CC"}})"));
  // The front end rewrites its row from these.
  ASSERT_TRUE(result.device.has_value());
  EXPECT_EQ("NX-200", StoredText(result.device->model));
  EXPECT_EQ("Door", StoredText(result.device->deviceName));
  EXPECT_EQ("Off", StoredText(result.device->dhcp));
  EXPECT_EQ("10.77.1.40", StoredText(result.device->ip));
  EXPECT_EQ("255.255.255.255", StoredText(result.device->gateway));
  // The command changes no record itself.
  EXPECT_EQ("10.77.1.20", StoredText(Device().ip));
  EXPECT_THAT(prompt.progress, ElementsAre("Sending the settings...", ""));
  EXPECT_THAT(prompt.statusTexts, ElementsAre("", "Successfully Completed."));
}

TEST_F(ChangeDeviceSettingsTest, TypedZeroGatewayTravelsAsTyped) {
  values.gateway = platform::Ipv4Address();
  sockets.preloaded = {{SuccessAnswer()}};
  EXPECT_EQ(SettingOutcome::Succeeded, Run().outcome);
  EXPECT_NE(std::string::npos, prompt.confirmations[0].find("\r\tDefault Gateway: 0.0.0.0\r"));
  EXPECT_NE(std::string::npos, SetRequests().at(0).find(R"("GATEWAY":"0.0.0.0")"));
}

TEST_F(ChangeDeviceSettingsTest, CancelSendsNothingButKeepsThePinnedEntry) {
  prompt.confirm = false;
  EXPECT_EQ(SettingOutcome::Cancelled, Run().outcome);
  // These are the flush and the static entry, both made before the box appeared. A third operation
  // would mean that the entry was taken back.
  EXPECT_EQ(2u, arp.operations.size());
  EXPECT_TRUE(sockets.logs.empty());
  EXPECT_TRUE(prompt.statusTexts.empty());
}

TEST_F(ChangeDeviceSettingsTest, NoAnswerShowsTheFailureBox) {
  // No answers are loaded, so the wait runs out on the fake clock. The status stays cleared and a
  // warning box is shown instead.
  const SettingResult result = Run();
  EXPECT_EQ(SettingOutcome::Failed, result.outcome);
  EXPECT_FALSE(result.device.has_value());
  EXPECT_THAT(prompt.warnings, ElementsAre(text::kMsgSettingFailed));
  EXPECT_THAT(prompt.statusTexts, ElementsAre(""));
}

TEST_F(ChangeDeviceSettingsTest, AFailureAnswerIsTheDevicesRefusalNotSilence) {
  sockets.preloaded = {{R"({"Function":"SetNetworkInfo","Result":"Failure","Return":{}})"}};
  const SettingResult result = Run();
  // The warning is the same as for silence; the outcome alone tells a device that said no from one
  // that said nothing.
  EXPECT_EQ(SettingOutcome::DeviceRefused, result.outcome);
  EXPECT_FALSE(result.device.has_value());
  EXPECT_THAT(prompt.warnings, ElementsAre(text::kMsgSettingFailed));
}

TEST_F(ChangeDeviceSettingsTest, ARefusalTouchesNothing) {
  values.name = "Do\"or";  // would close the request's quoted text early
  // Refused comes from the check of the typed values, before the ARP table or the network is used.
  // DeviceRefused comes from a device's answer.
  EXPECT_EQ(SettingOutcome::Refused, Run().outcome);
  EXPECT_THAT(prompt.warnings, ElementsAre(text::kMsgDeviceNameWrong));
  EXPECT_TRUE(arp.operations.empty());
  EXPECT_TRUE(prompt.confirmations.empty());
  EXPECT_TRUE(sockets.logs.empty());
}

TEST_F(ChangeDeviceSettingsTest, AMacTextThatCannotTravelFailsWithoutSending) {
  // The MAC goes into the request as text, so a quote in it would end the quoted value early. It
  // comes from the list and not from the user, and the outcome is Failed, not Refused.
  testing::StoreField(devices->records[1].mac, "00\"11");
  EXPECT_EQ(SettingOutcome::Failed, Run().outcome);
  EXPECT_TRUE(sockets.logs.empty());
  EXPECT_THAT(prompt.warnings, ElementsAre(text::kMsgSettingFailed));
}

// Another listed device at the new address, or this PC's: asked before the
// confirmation; No sends nothing, Yes goes on.
TEST_F(ChangeDeviceSettingsTest, AClashIsAskedAboutBeforeTheConfirmation) {
  values.ip = platform::Ipv4Address::FromOctets(10, 77, 1, 30);  // row 0's
  EXPECT_EQ(SettingOutcome::ClashDeclined, Run().outcome);
  ASSERT_EQ(1u, prompt.clashes.size());
  EXPECT_EQ("Other", StoredText(prompt.clashes[0].device.deviceName));
  EXPECT_TRUE(prompt.confirmations.empty());
  EXPECT_TRUE(sockets.logs.empty());
  EXPECT_TRUE(arp.operations.empty());

  prompt.sendDespiteClash = true;
  sockets.preloaded = {{SuccessAnswer()}};
  EXPECT_EQ(SettingOutcome::Succeeded, Run().outcome);
  EXPECT_EQ(1u, SetRequests().size());
}

TEST_F(ChangeDeviceSettingsTest, KeepingItsOwnAddressIsNoClash) {
  values.ip = platform::Ipv4Address::FromOctets(10, 77, 1, 20);  // its own
  context.pcAddresses = {platform::Ipv4Address::FromOctets(10, 77, 1, 20)};
  sockets.preloaded = {{SuccessAnswer()}};
  EXPECT_EQ(SettingOutcome::Succeeded, Run().outcome);
  EXPECT_TRUE(prompt.clashes.empty());
}

// The fresh look: the same settings go on, changed ones stop everything and
// come back for the row, silence goes on as before.
TEST_F(ChangeDeviceSettingsTest, TheFreshLookSendsOnlyToADeviceAsListed) {
  context.policy.freshLook = true;
  testing::ReplyFields moved = Listed();
  moved.ip = "10.77.1.70";
  struct Case {
    const char* why;
    std::deque<std::string> lookAnswers;
    SettingOutcome expected;
  };
  const Case cases[] = {
      {"as listed", {OtherDevicesAnswer(), Answer(Listed())}, SettingOutcome::Succeeded},
      {"moved since the search", {Answer(moved)}, SettingOutcome::ChangedSinceSearch},
      {"silent", {OtherDevicesAnswer()}, SettingOutcome::Succeeded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    sockets.logs.clear();
    // The first socket is the look's, the second the change's. In the moved case the second list
    // stays unused, because the run ends after the look.
    sockets.preloaded = {c.lookAnswers, {SuccessAnswer()}};
    const SettingResult result = Run();
    EXPECT_EQ(c.expected, result.outcome);
    if (c.expected == SettingOutcome::ChangedSinceSearch) {
      EXPECT_TRUE(SetRequests().empty());
      ASSERT_TRUE(result.device.has_value());
      EXPECT_EQ("10.77.1.70", StoredText(result.device->ip));
    } else {
      EXPECT_EQ(1u, SetRequests().size());
    }
    // The look asks with GetNetworkInfo and waits no longer than a second.
    ASSERT_FALSE(sockets.logs.empty());
    EXPECT_EQ(R"({"Function":"GetNetworkInfo"})", sockets.logs[0]->sent.at(0).bytes);
  }
}

// The verification: success is reported only once the device answers with
// every new value.
TEST_F(ChangeDeviceSettingsTest, VerificationOutcomes) {
  context.policy.verify = true;
  testing::ReplyFields kept = Listed();
  struct Case {
    const char* why;
    std::vector<std::deque<std::string>> tries;  // each verifying query's answers
    SettingOutcome expected;
    std::size_t queries;
    std::vector<text::MessageId> differing;
  };
  const Case cases[] = {
      {"new values at once", {{Answer(Changed())}}, SettingOutcome::Succeeded, 1, {}},
      {"new values at the third try",
       {{Answer(kept)}, {OtherDevicesAnswer()}, {Answer(Changed())}},
       SettingOutcome::Succeeded,
       3,
       {}},
      {"old values throughout",
       {{Answer(kept)}},
       SettingOutcome::NotVerified,
       kVerifyTries,
       {text::kMsgColumnDeviceName, text::kMsgColumnDhcp, text::kMsgColumnIp,
        text::kMsgColumnGateway}},
      {"silent", {}, SettingOutcome::NotVerified, kVerifyTries, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    sockets.logs.clear();
    // The prompt collects texts over several runs, so it is emptied for this case.
    prompt.statusTexts.clear();
    sockets.preloaded = {{SuccessAnswer()}};
    // The answer to the change comes first, then one list per verifying query. Queries beyond the
    // loaded lists meet silence.
    sockets.preloaded.insert(sockets.preloaded.end(), c.tries.begin(), c.tries.end());
    // The clock runs on from case to case, so the time is measured from here.
    const std::uint64_t start = clock.Current();
    const SettingResult result = Run();
    EXPECT_EQ(c.expected, result.outcome);
    // One socket for the change and one per verifying query: 1 + 3 = 4 when the third try
    // succeeds.
    EXPECT_EQ(1 + c.queries, sockets.logs.size());
    EXPECT_EQ(c.differing, result.differing);
    if (c.expected == SettingOutcome::Succeeded) {
      EXPECT_THAT(prompt.statusTexts, ElementsAre("", "Successfully Completed."));
      EXPECT_EQ("10.77.1.40", StoredText(result.device->ip));
    } else {
      EXPECT_THAT(prompt.statusTexts, ElementsAre(""));
      // What the device last answered, for the row; nothing when it was silent.
      EXPECT_EQ(c.tries.empty(), !result.device.has_value());
      // About three seconds at most.
      EXPECT_LE(clock.Current() - start, kVerifyTries * kVerifyTryMilliseconds);
    }
  }
}

TEST(FindAddressClash, OtherDevicesAndThisPc) {
  discovery::DeviceTable devices;
  testing::AppendRecord(
      devices,
      {.model = "NX-200", .deviceName = "Door", .mac = "00:1B:2C:00:00:01", .ip = "10.77.1.2"});
  testing::AppendRecord(devices,
                        {.deviceName = "Gate", .mac = "00:1B:2C:00:00:02", .ip = "10.77.1.3"});
  // The target itself, listed a second time at another address.
  testing::AppendRecord(devices,
                        {.deviceName = "Gate", .mac = "00-1b-2c-00-00-02", .ip = "10.77.1.4"});
  const std::vector<platform::Ipv4Address> pc = {platform::Ipv4Address::FromOctets(10, 77, 1, 1)};
  struct Case {
    const char* why;
    platform::Ipv4Address address;
    std::optional<AddressClash::With> with;
    const char* deviceName;
  };
  const Case cases[] = {
      {"another device's address", platform::Ipv4Address::FromOctets(10, 77, 1, 2),
       AddressClash::With::ListedDevice, "Door"},
      {"this PC's address", platform::Ipv4Address::FromOctets(10, 77, 1, 1),
       AddressClash::With::ThisPc, ""},
      {"a free address", platform::Ipv4Address::FromOctets(10, 77, 1, 9), std::nullopt, ""},
      {"the target's own other address", platform::Ipv4Address::FromOctets(10, 77, 1, 4),
       std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::optional<AddressClash> clash =
        FindAddressClash(c.address, "00:1B:2C:00:00:02", devices, pc);
    ASSERT_EQ(c.with.has_value(), clash.has_value());
    if (clash) {
      EXPECT_EQ(*c.with, clash->with);
      EXPECT_EQ(c.address, clash->address);
      EXPECT_EQ(c.deviceName, StoredText(clash->device.deviceName));
    }
  }
}

}  // namespace
}  // namespace netlaro::settings
