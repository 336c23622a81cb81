#include "settings/device_settings_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devicelist/device_records.h"
#include "discovery/device_reply_text.h"
#include "discovery/fixed_text.h"
#include "fakes/fake_arp_table.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_device_list_view.h"
#include "fakes/fake_settings_editor.h"
#include "fakes/fake_settings_prompt.h"
#include "fakes/fake_udp_socket.h"
#include "protocol/byte_order.h"
#include "protocol/diagnostic_sink.h"
#include "support/dotted_ipv4_cases.h"

namespace netlaro::settings {
namespace {

using devicelist::AddressField;
using discovery::StoredText;
using ::testing::ElementsAre;
using testing::FakeArpTable;

std::string SuccessAnswer() {
  testing::ReplyFields fields;
  fields.function = "SetNetworkInfo";
  return testing::ReplyText(fields);
}

// One device, row 1 of two, on a PC with one interface (index 7, 10.77.1.1).
class ChangeDeviceSettingsTest : public ::testing::Test {
 protected:
  ChangeDeviceSettingsTest() {
    testing::AppendRecord(*devices, {.deviceName = "Other", .ip = "10.77.1.30"});
    testing::AppendRecord(*devices, {.model = "NX-200",
                                     .deviceName = "Gate",
                                     .mac = "00-11-22-AA-BB-CC",
                                     .dhcp = "On",
                                     .ip = "10.77.1.20",
                                     .subnet = "255.255.255.0",
                                     .gateway = "10.77.1.1"});
    list.rows.resize(2);
    interfaces.count = 1;
    interfaces.entries[0].ifIndex = 7;
    interfaces.entries[0].address = protocol::Ipv4NetworkOrder(10, 77, 1, 1);
    editor.row = 1;
    editor.name = "Door";
    editor.fields = {{AddressField::Ip, testing::FakeSettingsEditor::Full(0xC0A8010A)},
                     {AddressField::Subnet, testing::FakeSettingsEditor::Full(0xFFFFFF00)},
                     {AddressField::Gateway, {}}};
  }

  SettingOutcome Run() { return ChangeDeviceSettings(context, editor, prompt); }

  const discovery::DeviceRecord& Device() const { return devices->records[1]; }

  std::unique_ptr<discovery::DeviceTable> devices = std::make_unique<discovery::DeviceTable>();
  discovery::InterfaceTable interfaces;
  testing::FakeDeviceListView list;
  FakeArpTable arp;
  testing::FakeUdpSocketFactory sockets;
  testing::FakeClock clock;
  protocol::SilentSink sink;
  SettingsCommandContext context{*devices, interfaces, list, arp,
                                 sockets,  clock,      sink, text::kEnglish};
  testing::FakeSettingsEditor editor;
  testing::FakeSettingsPrompt prompt;
};

TEST_F(ChangeDeviceSettingsTest, BlankGatewaySucceeds) {
  sockets.preloaded = {{SuccessAnswer()}};
  EXPECT_EQ(SettingOutcome::Succeeded, Run());

  // The old address is pinned to the device's MAC before anything is asked.
  EXPECT_THAT(arp.operations,
              ElementsAre(FakeArpTable::Flush(7),
                          FakeArpTable::AddStatic(7, protocol::Ipv4NetworkOrder(10, 77, 1, 20),
                                                  {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC})));
  ASSERT_EQ(1u, prompt.confirmations.size());
  EXPECT_TRUE(prompt.confirmations[0].ends_with("\r\tDefault Gateway: "));
  ASSERT_EQ(1u, sockets.logs[0]->sent.size());
  EXPECT_EQ(R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"Door","DHCP":"Off",)"
            R"("IP":"192.168.1.10","SUBNET":"255.255.255.0","GATEWAY":"255.255.255.255",)"
            R"("MAC":"00-11-22-AA-BB-CC"}})",
            sockets.logs[0]->sent[0].bytes);

  EXPECT_EQ("NX-200", StoredText(Device().model));
  EXPECT_EQ("Door", StoredText(Device().deviceName));
  EXPECT_EQ("00-11-22-AA-BB-CC", StoredText(Device().mac));
  EXPECT_EQ("Off", StoredText(Device().dhcp));
  EXPECT_EQ("192.168.1.10", StoredText(Device().ip));
  EXPECT_EQ("255.255.255.0", StoredText(Device().subnet));
  EXPECT_EQ("255.255.255.255", StoredText(Device().gateway));
  // The row is rewritten in place; the list shows the blank gateway as empty.
  EXPECT_EQ("Door", list.rows[1][2]);
  EXPECT_EQ("192.168.1.10", list.rows[1][5]);
  EXPECT_EQ("", list.rows[1][7]);
  EXPECT_EQ("10.77.1.30", list.rows[0][5]);
  EXPECT_THAT(prompt.statusTexts, ElementsAre("", "Successfully Completed."));
  EXPECT_EQ("begin", editor.calls.front());
  EXPECT_EQ("end", editor.calls.back());
}

TEST_F(ChangeDeviceSettingsTest, TypedZeroGatewayTravelsAsTyped) {
  editor.fields[AddressField::Gateway] = testing::FakeSettingsEditor::Full(0);
  sockets.preloaded = {{SuccessAnswer()}};
  EXPECT_EQ(SettingOutcome::Succeeded, Run());
  EXPECT_TRUE(prompt.confirmations[0].ends_with("\r\tDefault Gateway: 0.0.0.0"));
  EXPECT_NE(std::string::npos, sockets.logs[0]->sent[0].bytes.find(R"("GATEWAY":"0.0.0.0")"));
  EXPECT_EQ("0.0.0.0", StoredText(Device().gateway));
}

TEST_F(ChangeDeviceSettingsTest, CancelSendsNothingButKeepsThePinnedEntry) {
  prompt.confirm = false;
  EXPECT_EQ(SettingOutcome::Cancelled, Run());
  EXPECT_EQ(2u, arp.operations.size());
  EXPECT_TRUE(sockets.logs.empty());
  EXPECT_TRUE(prompt.statusTexts.empty());
  EXPECT_EQ("Gate", StoredText(Device().deviceName));
  EXPECT_TRUE(list.writes.empty());
  EXPECT_EQ("end", editor.calls.back());
}

TEST_F(ChangeDeviceSettingsTest, NoAnswerShowsTheFailureBox) {
  EXPECT_EQ(SettingOutcome::Failed, Run());
  EXPECT_THAT(prompt.warnings, ElementsAre(text::kMsgSettingFailed));
  EXPECT_THAT(prompt.statusTexts, ElementsAre(""));
  EXPECT_EQ("10.77.1.20", StoredText(Device().ip));
  EXPECT_EQ("On", StoredText(Device().dhcp));
  EXPECT_TRUE(list.writes.empty());
}

TEST_F(ChangeDeviceSettingsTest, AFailureAnswerIsTheDevicesRefusalNotSilence) {
  sockets.preloaded = {{R"({"Function":"SetNetworkInfo","Result":"Failure","Return":{}})"}};
  EXPECT_EQ(SettingOutcome::DeviceRefused, Run());
  EXPECT_THAT(prompt.warnings, ElementsAre(text::kMsgSettingFailed));
  EXPECT_EQ("10.77.1.20", StoredText(Device().ip));
  EXPECT_TRUE(list.writes.empty());
}

TEST_F(ChangeDeviceSettingsTest, ARefusalTouchesNothing) {
  editor.name = "Do\"or";  // would close the request's quoted text early
  EXPECT_EQ(SettingOutcome::Refused, Run());
  EXPECT_THAT(prompt.warnings, ElementsAre(text::kMsgDeviceNameWrong));
  EXPECT_TRUE(arp.operations.empty());
  EXPECT_TRUE(prompt.confirmations.empty());
  EXPECT_TRUE(sockets.logs.empty());
  EXPECT_EQ("end", editor.calls.back());
}

TEST_F(ChangeDeviceSettingsTest, AMacTextThatCannotTravelFailsWithoutSending) {
  testing::StoreField(devices->records[1].mac, "00\"11");
  EXPECT_EQ(SettingOutcome::Failed, Run());
  EXPECT_TRUE(sockets.logs.empty());
  EXPECT_THAT(prompt.warnings, ElementsAre(text::kMsgSettingFailed));
}

TEST(IPv4ToText, FromTheTopByteDown) {
  for (const testing::DottedIpv4Case& c : testing::kDottedIpv4Cases) {
    EXPECT_EQ(c.text, IPv4ToText(c.address));
  }
}

}  // namespace
}  // namespace netlaro::settings
