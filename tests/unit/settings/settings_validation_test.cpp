/*
 * Drives ValidateNetworkSettings through a fake editor whose selected row, name and three address
 * fields are set in advance, and checks either the settings handed over or the message of the rule
 * that refused them. Field turns a typed text into the reading of an address field: how many parts
 * are filled, and the address with blank parts as 0. The case table pins the order of the rules
 * with inputs that break several at once, where the earliest must win. Two further tests check the
 * values passed on and that a wrong ip does not stop the later fields from being read.
 */
#include "settings/settings_validation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "devicelist/ipv4_text.h"
#include "fakes/fake_settings_editor.h"

namespace netlaro::settings {
namespace {

using devicelist::AddressField;
using testing::FakeSettingsEditor;

// An address field as typed: "" is blank, a full dotted text fills all four
// parts, and "192.168" fills only the first two (the rest blank, read as 0).
AddressFieldReading Field(std::string_view typed) {
  // Blank must return early: padding it would give ".0.0.0", which is no address, with a part
  // count of 1 instead of 0.
  if (typed.empty()) {
    return {};
  }
  std::string padded(typed);
  // One part more than there are dots: "192.168.0" has two dots, so three parts.
  int parts = 1;
  for (char c : typed) {
    parts += c == '.' ? 1 : 0;
  }
  for (int part = parts; part < 4; ++part) {
    padded += ".0";
  }
  // value() needs the parse to succeed, so the tests may pass only texts that are a valid address
  // once padded.
  return {parts, devicelist::ParseDottedIpv4(padded).value()};
}

// Rows are filled by position, and the three addresses share a type: two of them swapped would
// still compile and test something else.
struct Case {
  const char* why;
  // std::nullopt means that no row is selected; 0 is a real selection.
  std::optional<int> row;
  std::string name;
  std::string_view ip;
  std::string_view mask;
  std::string_view gateway;
  text::MessageId expected;  // kMsgEmpty: passes
};

TEST(ValidateNetworkSettings, RulesInTheirOrder) {
  using namespace text;
  const Case cases[] = {
      // Selection and name come first.
      {"nothing selected, all empty", std::nullopt, "", "", "", "", kMsgChooseDevice},
      {"empty name before a wrong ip", 0, "", "0.0.0.0", "", "", kMsgDeviceNameWrong},
      {"blank name passes rule 2", 0, " ", "192.168.0.10", "255.255.255.0", "", kMsgEmpty},
      // The bytes that would break the request's quoted text.
      {"double quote", 0, "a\"b", "192.168.0.10", "255.255.255.0", "", kMsgDeviceNameWrong},
      {"backslash", 0, "a\\b", "192.168.0.10", "255.255.255.0", "", kMsgDeviceNameWrong},
      {"tab", 0, "a\tb", "192.168.0.10", "255.255.255.0", "", kMsgDeviceNameWrong},
      {"delete byte", 0, "a\x7F", "192.168.0.10", "255.255.255.0", "", kMsgDeviceNameWrong},
      {"bytes above 0x7F travel", 0, "\xE6\xA9\x9F", "192.168.0.10", "255.255.255.0", "",
       kMsgEmpty},
      {"a device's longer name", 0, "twelve chars", "192.168.0.10", "255.255.255.0", "", kMsgEmpty},
      // Field counts before values.
      {"ip incomplete", 0, "n", "192.168.0", "255.255.255.0", "", kMsgIpWrong},
      {"ip blank", 0, "n", "", "255.255.255.0", "", kMsgIpWrong},
      {"127.0.0.1 with half a mask", 0, "n", "127.0.0.1", "255.255", "", kMsgSubnetWrong},
      {"gateway part filled, ip out of range", 0, "n", "0.0.0.0", "255.255.255.0", "192",
       kMsgGatewayWrong},
      {"gateway three parts", 0, "n", "192.168.1.10", "255.255.255.0", "192.168.1",
       kMsgGatewayWrong},
      // Range bounds.
      {"1.0.0.0", 0, "n", "1.0.0.0", "255.0.0.0", "", kMsgIpWrong},
      {"1.0.0.1", 0, "n", "1.0.0.1", "255.0.0.0", "", kMsgEmpty},
      {"126.255.255.254", 0, "n", "126.255.255.254", "255.0.0.0", "", kMsgEmpty},
      {"126.255.255.255", 0, "n", "126.255.255.255", "255.0.0.0", "", kMsgIpWrong},
      {"127.0.0.1", 0, "n", "127.0.0.1", "255.0.0.0", "", kMsgIpWrong},
      {"128.0.0.0", 0, "n", "128.0.0.0", "255.255.0.0", "", kMsgIpWrong},
      {"128.0.0.1", 0, "n", "128.0.0.1", "255.255.0.0", "", kMsgEmpty},
      {"191.255.255.254", 0, "n", "191.255.255.254", "255.255.0.0", "", kMsgEmpty},
      {"191.255.255.255", 0, "n", "191.255.255.255", "255.255.0.0", "", kMsgIpWrong},
      {"192.0.0.0", 0, "n", "192.0.0.0", "255.255.255.0", "", kMsgIpWrong},
      {"192.0.0.1", 0, "n", "192.0.0.1", "255.255.255.0", "", kMsgEmpty},
      {"223.255.255.254", 0, "n", "223.255.255.254", "255.255.255.0", "", kMsgEmpty},
      {"223.255.255.255", 0, "n", "223.255.255.255", "255.255.255.0", "", kMsgIpWrong},
      {"224.0.0.1", 0, "n", "224.0.0.1", "255.255.255.0", "", kMsgIpWrong},
      {"255.255.255.255", 0, "n", "255.255.255.255", "255.255.255.0", "", kMsgIpWrong},
      // Masks.
      {"mask all zeros", 0, "n", "10.1.2.3", "0.0.0.0", "", kMsgSubnetWrong},
      {"mask all ones", 0, "n", "10.1.2.3", "255.255.255.255", "", kMsgSubnetWrong},
      {"non-contiguous mask", 0, "n", "10.1.2.3", "255.0.255.0", "", kMsgSubnetWrong},
      {"one bit missing at the top", 0, "n", "10.1.2.3", "127.255.255.0", "", kMsgSubnetWrong},
      {"a lone low bit", 0, "n", "10.1.2.3", "255.255.255.1", "", kMsgSubnetWrong},
      {"mask refused before the ip's subnet rule", 0, "n", "10.0.0.0", "255.0.255.0", "",
       kMsgSubnetWrong},
      {"shortest mask", 0, "n", "10.1.2.3", "128.0.0.0", "", kMsgEmpty},
      {"longest mask", 0, "n", "10.1.2.1", "255.255.255.252", "", kMsgEmpty},
      // Network and broadcast addresses.
      {"ip is the network of 10/8", 0, "n", "10.0.0.0", "255.0.0.0", "", kMsgIpSubnetWrong},
      {"ip network under mask", 0, "n", "192.168.1.0", "255.255.255.0", "", kMsgIpSubnetWrong},
      {"ip broadcast under mask", 0, "n", "10.255.255.255", "255.0.0.0", "", kMsgIpSubnetWrong},
      {"gateway is the network", 0, "n", "192.168.1.10", "255.255.255.0", "192.168.1.0",
       kMsgGatewaySubnetWrong},
      {"gateway is the broadcast", 0, "n", "192.168.1.10", "255.255.255.0", "192.168.1.255",
       kMsgGatewaySubnetWrong},
      {"gateway all ones", 0, "n", "192.168.1.10", "255.255.255.0", "255.255.255.255",
       kMsgGatewaySubnetWrong},
      // Gateway against the address.
      {"gateway equals ip", 0, "n", "192.168.1.10", "255.255.255.0", "192.168.1.10",
       kMsgIpGatewayWrong},
      {"gateway in another subnet", 0, "n", "192.168.1.10", "255.255.255.0", "192.168.2.1",
       kMsgIpGatewayWrong},
      {"gateway in the subnet", 0, "n", "192.168.1.10", "255.255.255.0", "192.168.1.1", kMsgEmpty},
      {"gateway blank", 0, "n", "192.168.0.10", "255.255.255.0", "", kMsgEmpty},
      {"gateway typed 0.0.0.0", 0, "n", "192.168.0.10", "255.255.255.0", "0.0.0.0", kMsgEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new editor for each row, so that no field or recorded call carries over to the next.
    FakeSettingsEditor editor;
    editor.row = c.row;
    editor.name = c.name;
    editor.fields = {{AddressField::Ip, Field(c.ip)},
                     {AddressField::Subnet, Field(c.mask)},
                     {AddressField::Gateway, Field(c.gateway)}};
    const ValidationResult result = ValidateNetworkSettings(editor);
    // For a row that must pass, only the presence of settings is checked; their values are the
    // next test's concern.
    if (c.expected == kMsgEmpty) {
      EXPECT_TRUE(result.settings.has_value()) << "refused with " << result.failure;
    } else {
      EXPECT_FALSE(result.settings.has_value());
      EXPECT_EQ(c.expected, result.failure);
    }
  }
}

// The name, ip and mask are the fake's defaults, so the ip and mask expected here change with
// them.
TEST(ValidateNetworkSettings, HandsOverTheValuesRead) {
  FakeSettingsEditor editor;
  editor.row = 3;
  editor.fields[AddressField::Gateway] = {};
  const ValidationResult blank = ValidateNetworkSettings(editor);
  // ASSERT ends the test here, since reading through an empty optional below would be undefined
  // behaviour.
  ASSERT_TRUE(blank.settings.has_value());
  EXPECT_EQ(3, blank.settings->row);
  // The first part sits in the highest byte: C0 A8 01 0A is 192.168.1.10.
  EXPECT_EQ(0xC0A8010Au, blank.settings->ip);
  EXPECT_EQ(0xFFFFFF00u, blank.settings->mask);
  EXPECT_EQ(0u, blank.settings->gateway);
  EXPECT_TRUE(blank.settings->gatewayBlank);

  editor.fields[AddressField::Gateway] = FakeSettingsEditor::Full(0);
  const ValidationResult typedZero = ValidateNetworkSettings(editor);
  ASSERT_TRUE(typedZero.settings.has_value());
  EXPECT_FALSE(typedZero.settings->gatewayBlank);
}

TEST(ValidateNetworkSettings, ReadsEachFieldOnceAndAllBeforeTheValues) {
  FakeSettingsEditor editor;
  editor.fields[AddressField::Ip] = FakeSettingsEditor::Full(0);  // out of range: rule 6
  const ValidationResult result = ValidateNetworkSettings(editor);
  EXPECT_EQ(text::kMsgIpWrong, result.failure);
  // ElementsAre fixes both order and length: a field read twice, or a mask or gateway skipped once
  // the ip is known to be wrong, fails here.
  EXPECT_THAT(editor.calls, ::testing::ElementsAre("row", "name", "ip", "mask", "gateway"));
}

}  // namespace
}  // namespace netlaro::settings
