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
      "\r\tDefault Gateway: 192.168.1.1",
      ComposeConfirmationText(MakeConfirmation(values, text::kEnglish)));
}

TEST(ComposeConfirmationText, JapaneseWithABlankGateway) {
  const SettingsTexts values{"Gate", "Off", "10.0.0.5", "255.0.0.0", ""};
  EXPECT_EQ(
      "選択した機器の設定を変更します。\r"
      "\r\t機器名: Gate"
      "\r\tDHCP: Off"
      "\r\tIPアドレス: 10.0.0.5"
      "\r\tサブネットマスク: 255.0.0.0"
      "\r\tデフォルトゲートウェイ: ",  // the colon and blank, nothing after
      ComposeConfirmationText(MakeConfirmation(values, text::kJapanese)));
}

TEST(ComposeConfirmationText, DeviceBytesGoInUnchanged) {
  // A name a device sent in its own code page is not converted.
  const SettingsTexts values{"\x8B\x40\x8A\xED", "Off", "10.0.0.5", "255.0.0.0", "0.0.0.0"};
  const std::string text = ComposeConfirmationText(MakeConfirmation(values, text::kEnglish));
  EXPECT_NE(std::string::npos, text.find("\tDevice Name: \x8B\x40\x8A\xED\r"));
  EXPECT_TRUE(text.ends_with("\tDefault Gateway: 0.0.0.0"));
}

}  // namespace
}  // namespace netlaro::settings
