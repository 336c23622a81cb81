#include "shell/editor_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/ipv4_address.h"
#include "settings/settings_validation.h"

namespace netlaro::shell {
namespace {

// An address field as typed: "" is blank, a full dotted text fills all four
// parts, and "192.168" fills only the first two (the rest blank, read as 0).
AddressFieldReading Field(std::string_view typed) {
  if (typed.empty()) {
    return {};
  }
  std::string padded(typed);
  int parts = 1;
  for (char c : typed) {
    parts += c == '.' ? 1 : 0;
  }
  for (int part = parts; part < 4; ++part) {
    padded += ".0";
  }
  return {parts, platform::ParseDottedIpv4(padded).value()};
}

// Initialized by position: a new member in the middle shifts the meaning of the texts after it in
// each row.
struct Case {
  const char* why;
  std::string name;
  std::string_view ip;
  std::string_view mask;
  std::string_view gateway;
  text::MessageId expected;  // kMsgEmpty: passes
};

TEST(SettingsFromEditor, RulesInTheirOrder) {
  using namespace text;
  const Case cases[] = {
      // The name comes first.
      {"empty name before a wrong ip", "", "0.0.0.0", "", "", kMsgDeviceNameWrong},
      {"blank name passes rule 2", " ", "192.168.0.10", "255.255.255.0", "", kMsgEmpty},
      // The bytes that would break the request's quoted text.
      {"double quote", "a\"b", "192.168.0.10", "255.255.255.0", "", kMsgDeviceNameWrong},
      {"backslash", "a\\b", "192.168.0.10", "255.255.255.0", "", kMsgDeviceNameWrong},
      {"tab", "a\tb", "192.168.0.10", "255.255.255.0", "", kMsgDeviceNameWrong},
      {"delete byte", "a\x7F", "192.168.0.10", "255.255.255.0", "", kMsgDeviceNameWrong},
      {"bytes above 0x7F travel", "\xE6\xA9\x9F", "192.168.0.10", "255.255.255.0", "", kMsgEmpty},
      {"a device's longer name", "twelve chars", "192.168.0.10", "255.255.255.0", "", kMsgEmpty},
      // Field counts before values.
      {"ip incomplete", "n", "192.168.0", "255.255.255.0", "", kMsgIpWrong},
      {"ip blank", "n", "", "255.255.255.0", "", kMsgIpWrong},
      {"127.0.0.1 with half a mask", "n", "127.0.0.1", "255.255", "", kMsgSubnetWrong},
      {"gateway part filled, ip out of range", "n", "0.0.0.0", "255.255.255.0", "192",
       kMsgGatewayWrong},
      {"gateway three parts", "n", "192.168.1.10", "255.255.255.0", "192.168.1", kMsgGatewayWrong},
      // Range bounds.
      {"1.0.0.0", "n", "1.0.0.0", "255.0.0.0", "", kMsgIpWrong},
      {"1.0.0.1", "n", "1.0.0.1", "255.0.0.0", "", kMsgEmpty},
      {"126.255.255.254", "n", "126.255.255.254", "255.0.0.0", "", kMsgEmpty},
      {"126.255.255.255", "n", "126.255.255.255", "255.0.0.0", "", kMsgIpWrong},
      {"127.0.0.1", "n", "127.0.0.1", "255.0.0.0", "", kMsgIpWrong},
      {"128.0.0.0", "n", "128.0.0.0", "255.255.0.0", "", kMsgIpWrong},
      {"128.0.0.1", "n", "128.0.0.1", "255.255.0.0", "", kMsgEmpty},
      {"191.255.255.254", "n", "191.255.255.254", "255.255.0.0", "", kMsgEmpty},
      {"191.255.255.255", "n", "191.255.255.255", "255.255.0.0", "", kMsgIpWrong},
      {"192.0.0.0", "n", "192.0.0.0", "255.255.255.0", "", kMsgIpWrong},
      {"192.0.0.1", "n", "192.0.0.1", "255.255.255.0", "", kMsgEmpty},
      {"223.255.255.254", "n", "223.255.255.254", "255.255.255.0", "", kMsgEmpty},
      {"223.255.255.255", "n", "223.255.255.255", "255.255.255.0", "", kMsgIpWrong},
      {"224.0.0.1", "n", "224.0.0.1", "255.255.255.0", "", kMsgIpWrong},
      {"255.255.255.255", "n", "255.255.255.255", "255.255.255.0", "", kMsgIpWrong},
      // Masks.
      {"mask all zeros", "n", "10.1.2.3", "0.0.0.0", "", kMsgSubnetWrong},
      {"mask all ones", "n", "10.1.2.3", "255.255.255.255", "", kMsgSubnetWrong},
      {"non-contiguous mask", "n", "10.1.2.3", "255.0.255.0", "", kMsgSubnetWrong},
      {"one bit missing at the top", "n", "10.1.2.3", "127.255.255.0", "", kMsgSubnetWrong},
      {"a lone low bit", "n", "10.1.2.3", "255.255.255.1", "", kMsgSubnetWrong},
      {"mask refused before the ip's subnet rule", "n", "10.0.0.0", "255.0.255.0", "",
       kMsgSubnetWrong},
      {"shortest mask", "n", "10.1.2.3", "128.0.0.0", "", kMsgEmpty},
      {"longest mask", "n", "10.1.2.1", "255.255.255.252", "", kMsgEmpty},
      // Network and broadcast addresses.
      {"ip is the network of 10/8", "n", "10.0.0.0", "255.0.0.0", "", kMsgIpSubnetWrong},
      {"ip network under mask", "n", "192.168.1.0", "255.255.255.0", "", kMsgIpSubnetWrong},
      {"ip broadcast under mask", "n", "10.255.255.255", "255.0.0.0", "", kMsgIpSubnetWrong},
      {"gateway is the network", "n", "192.168.1.10", "255.255.255.0", "192.168.1.0",
       kMsgGatewaySubnetWrong},
      {"gateway is the broadcast", "n", "192.168.1.10", "255.255.255.0", "192.168.1.255",
       kMsgGatewaySubnetWrong},
      {"gateway all ones", "n", "192.168.1.10", "255.255.255.0", "255.255.255.255",
       kMsgGatewaySubnetWrong},
      // Gateway against the address.
      {"gateway equals ip", "n", "192.168.1.10", "255.255.255.0", "192.168.1.10",
       kMsgIpGatewayWrong},
      {"gateway in another subnet", "n", "192.168.1.10", "255.255.255.0", "192.168.2.1",
       kMsgIpGatewayWrong},
      {"gateway in the subnet", "n", "192.168.1.10", "255.255.255.0", "192.168.1.1", kMsgEmpty},
      {"gateway blank", "n", "192.168.0.10", "255.255.255.0", "", kMsgEmpty},
      {"gateway typed 0.0.0.0", "n", "192.168.0.10", "255.255.255.0", "0.0.0.0", kMsgEmpty},
  };
  for (const Case& c : cases) {
    // Adds the row's reason to a failure message, which would otherwise not say which row failed.
    SCOPED_TRACE(c.why);
    const EditorSettings result =
        SettingsFromEditor({c.name, Field(c.ip), Field(c.mask), Field(c.gateway)});
    if (c.expected == kMsgEmpty) {
      // ASSERT rather than EXPECT, because the next check dereferences the settings. A row wrongly
      // refused therefore ends the whole test, and the rows after it are not run.
      ASSERT_TRUE(result.settings.has_value()) << "refused with " << result.failure;
      // The core's rules on the values taken agree with the editor's.
      EXPECT_EQ(std::nullopt, settings::ValidateDeviceSettings(*result.settings));
    } else {
      // Nothing is dereferenced on this side, so EXPECT lets the remaining rows run after a
      // mismatch.
      EXPECT_FALSE(result.settings.has_value());
      EXPECT_EQ(c.expected, result.failure);
    }
  }
}

TEST(SettingsFromEditor, ABlankGatewayIsNoneATypedZeroIsSentAsTyped) {
  const EditorReading editor{"Door", Field("192.168.1.10"), Field("255.255.255.0"), Field("")};
  const EditorSettings blank = SettingsFromEditor(editor);
  ASSERT_TRUE(blank.settings.has_value());
  EXPECT_EQ(
      (settings::DeviceSettings{"Door", platform::Ipv4Address::FromOctets(192, 168, 1, 10),
                                platform::Ipv4Address::FromOctets(255, 255, 255, 0), std::nullopt}),
      *blank.settings);

  EditorReading typed = editor;
  typed.gateway = Field("0.0.0.0");
  const EditorSettings typedZero = SettingsFromEditor(typed);
  ASSERT_TRUE(typedZero.settings.has_value());
  EXPECT_EQ(std::optional(platform::Ipv4Address()), typedZero.settings->gateway);
}

}  // namespace
}  // namespace netlaro::shell
