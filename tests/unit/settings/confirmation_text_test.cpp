/*
 * Checks the text of the confirmation box that MakeConfirmation and ComposeConfirmationText build
 * in English and Japanese. The settings come in as text and go out unchanged behind their labels,
 * and the MAC line adds the address the device has now.
 */
#include "settings/confirmation_text.h"

#include <gtest/gtest.h>

#include <string>

namespace netlaro::settings {
namespace {

TEST(ComposeConfirmationText, EnglishWithEveryValue) {
  const SettingsTexts values{"Gate", "Off", "192.168.1.10", "255.255.255.0", "192.168.1.1"};
  EXPECT_EQ(
      "Setup of the selected device is changed.\r"
      "\r\tDevice Name: Gate"
      "\r\tDHCP: Off"
      "\r\tIP Address: 192.168.1.10"
      "\r\tSubnet Mask: 255.255.255.0"
      "\r\tDefault Gateway: 192.168.1.1"
      "\r\tMAC Address: 00:1B:2C:00:00:03 (now 10.77.1.2)",
      ComposeConfirmationText(
          MakeConfirmation(values, "00:1B:2C:00:00:03", "10.77.1.2", text::kEnglish)));
}

TEST(ComposeConfirmationText, JapaneseWithABlankGateway) {
  const SettingsTexts values{"Gate", "Off", "10.0.0.5", "255.0.0.0", ""};
  EXPECT_EQ(
      "選択した機器の設定を変更します。\r"
      "\r\t機器名: Gate"
      "\r\tDHCP: Off"
      "\r\tIPアドレス: 10.0.0.5"
      "\r\tサブネットマスク: 255.0.0.0"
      "\r\tデフォルトゲートウェイ: "  // the colon and blank, nothing after
      "\r\tMACアドレス: 00:1B:2C:00:00:03 (現在 10.77.1.2)",
      ComposeConfirmationText(
          MakeConfirmation(values, "00:1B:2C:00:00:03", "10.77.1.2", text::kJapanese)));
}

TEST(ComposeConfirmationText, DeviceBytesGoInUnchanged) {
  // A name a device sent in its own code page is not converted.
  const SettingsTexts values{"\x8B\x40\x8A\xED", "Off", "10.0.0.5", "255.0.0.0", "0.0.0.0"};
  const std::string text =
      ComposeConfirmationText(MakeConfirmation(values, "m", "10.0.0.4", text::kEnglish));
  // The \r at the end belongs to the search: it shows that nothing was added after the value.
  EXPECT_NE(std::string::npos, text.find("\tDevice Name: \x8B\x40\x8A\xED\r"));
  EXPECT_NE(std::string::npos, text.find("\tDefault Gateway: 0.0.0.0\r"));
}

}  // namespace
}  // namespace netlaro::settings
