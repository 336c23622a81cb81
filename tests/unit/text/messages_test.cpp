#include "text/messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/user_locale.h"

namespace netlaro::text {
namespace {

struct TextCase {
  MessageId id;
  const char* english;
  const char* japanese;
};

TEST(MessageTable, TextsInBothLanguages) {
  const TextCase cases[] = {
      {kMsgEmpty, "", ""},
      {kMsgProductTitle, "Corvane Netlaro", "Corvane Netlaro"},
      {kMsgAboutMenuItem, "About Corvane Netlaro", "Corvane Netlaro について"},
      {kMsgPushSearch, "Push the search button.", "検索ボタンを押してください。"},
      {kMsgTooManyDevices, "The number of connected devices exceeded the list. The maximum is 255.",
       "接続されている機器の台数が最大表示リスト数を越えています。(最大表示 : \"255\"まで)"},
      {kMsgColumnNumber, "No.", "No."},
      {kMsgColumnDhcp, "DHCP", "DHCP"},
      {kMsgGatewaySubnetWrong, "Default Gateway / Subnet Mask is wrong.",
       "デフォルトゲートウェイ / サブネットマスクが不正です。"},
      {kMsgIpSubnetWrong, "IP Address / Subnet Mask is wrong.",
       "IPアドレス / サブネットマスクが不正です。"},
      {kMsgIpGatewayWrong, "IP Address / Default Gateway is wrong.",
       "IPアドレス / デフォルトゲートウェイが不正です。"},
      {kMsgWinsockVersion, "Can not allowed WinSock Version.", "WinSockバージョンエラー"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    // EXPECT_STREQ compares characters and tells a null pointer from "", so kMsgEmpty has to give
    // a real empty string.
    EXPECT_STREQ(c.english, GetMessageText(c.id, kEnglish));
    EXPECT_STREQ(c.japanese, GetMessageText(c.id, kJapanese));
  }
}

TEST(MessageTable, JapanesePunctuationIsExact) {
  // The closing of kMsgTooManyDevices: ideographic full stop, then ASCII "(", " : ",
  // quotes and ")", which look alike in their full-width forms.
  const std::string_view tail =
      "\xE3\x80\x82("
      "\xE6\x9C\x80\xE5\xA4\xA7\xE8\xA1\xA8\xE7\xA4\xBA"
      " : \"255\""
      "\xE3\x81\xBE\xE3\x81\xA7)";
  EXPECT_THAT(GetMessageText(kMsgTooManyDevices, kJapanese), ::testing::EndsWith(tail));
  // " / " is ASCII blank, slash, blank, not a full-width slash.
  for (const MessageId id : {kMsgGatewaySubnetWrong, kMsgIpSubnetWrong, kMsgIpGatewayWrong}) {
    SCOPED_TRACE(static_cast<int>(id));
    EXPECT_THAT(GetMessageText(id, kJapanese), ::testing::HasSubstr(" / "));
  }
}

TEST(MessageTable, EnglishTextsArePlainAscii) {
  // Relies on the ids running without a gap from 0 to kMessageCount - 1; an id added within that
  // range is checked without a change here.
  for (int id = 0; id < kMessageCount; ++id) {
    SCOPED_TRACE(id);
    for (const char* p = GetMessageText(static_cast<MessageId>(id), kEnglish); *p != '\0'; ++p) {
      // Without the cast, a platform with signed char would read the byte 0xE3 as -29, which is
      // below 0x80 and would pass.
      EXPECT_LT(static_cast<unsigned char>(*p), 0x80);
    }
  }
}

TEST(CountMessageTable, TextsAndFormatting) {
  EXPECT_STREQ("", GetCountMessageText(0, kEnglish));
  EXPECT_STREQ("", GetCountMessageText(0, kJapanese));
  // The first argument picks the message and is not the count: 1 is the English singular and 2 the
  // plural, while both share one text in Japanese.
  EXPECT_STREQ("Detected %d device.", GetCountMessageText(1, kEnglish));
  EXPECT_STREQ("Detected %d devices.", GetCountMessageText(2, kEnglish));
  EXPECT_STREQ("%d台の機器を検出しました。", GetCountMessageText(1, kJapanese));
  EXPECT_STREQ("%d台の機器を検出しました。", GetCountMessageText(2, kJapanese));

  EXPECT_EQ("Detected 1 device.", FormatCountMessage(1, kEnglish, 1));
  EXPECT_EQ("Detected 255 devices.", FormatCountMessage(2, kEnglish, 255));
  EXPECT_EQ("12台の機器を検出しました。", FormatCountMessage(2, kJapanese, 12));
  EXPECT_EQ("The number of connected devices exceeded the list. The maximum is 255.",
            FormatCountMessage(3, kEnglish, 255));
  // Filled in, count message 3 reads exactly as kMsgTooManyDevices.
  EXPECT_EQ(GetMessageText(kMsgTooManyDevices, kJapanese), FormatCountMessage(3, kJapanese, 255));
  // Message 0 has no place for a number, so the 7 leaves no trace.
  EXPECT_EQ("", FormatCountMessage(0, kEnglish, 7));
  // The count is formatted as signed and is not clamped.
  EXPECT_EQ("Detected -3 devices.", FormatCountMessage(2, kEnglish, -3));
}

class FakeUserLocale : public platform::UserLocale {
 public:
  // An empty optional plays a system that cannot name its language, which differs from an empty
  // name.
  explicit FakeUserLocale(std::optional<std::string> name) : name_(std::move(name)) {}
  std::optional<std::string> EnglishLanguageName() override { return name_; }

 private:
  std::optional<std::string> name_;
};

TEST(DetectUiLanguageTest, OnlyExactlyJapaneseGivesJapanese) {
  struct Case {
    std::optional<std::string> name;
    UiLanguage expected;
  };
  const Case cases[] = {
      {"Japanese", kJapanese}, {std::nullopt, kEnglish},  // the system could not say
      {"", kEnglish},          {"English", kEnglish},          {"German", kEnglish},
      {"Chinese", kEnglish},   {"japanese", kEnglish},          // letter case counts
      {"JAPANESE", kEnglish},  {"Japanese (Japan)", kEnglish},  // longer
      {"Japanes", kEnglish},                                    // shorter
      {" Japanese", kEnglish},
  };
  for (const Case& c : cases) {
    // The substitute text keeps a missing name apart from the empty one in a failure's trace.
    SCOPED_TRACE(c.name.value_or("<none>"));
    FakeUserLocale locale(c.name);
    EXPECT_EQ(c.expected, DetectUiLanguage(locale));
  }
}

}  // namespace
}  // namespace netlaro::text
