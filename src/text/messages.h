#pragma once

#include <string>
#include <string_view>

#include "platform/user_locale.h"

namespace netlaro::text {

// The language of every fixed text: also the column of the message tables.
enum UiLanguage : int { kEnglish = 0, kJapanese = 1 };

// Numbers of the texts of MessageTable.
enum MessageId : int {
  kMsgEmpty = 0,
  kMsgProductTitle = 1,
  kMsgAboutMenuItem = 2,
  kMsgPushSearch = 3,
  kMsgTooManyDevices = 4,
  kMsgSuccessfullyCompleted = 5,
  kMsgSettingFailed = 6,
  kMsgConfirmChange = 7,
  kMsgChooseDevice = 8,
  kMsgClose = 9,
  kMsgSearch = 10,
  kMsgCancel = 11,
  kMsgColumnNumber = 12,
  kMsgColumnModel = 13,
  kMsgColumnDeviceName = 14,
  kMsgColumnMac = 15,
  kMsgColumnIp = 16,
  kMsgColumnSubnet = 17,
  kMsgColumnGateway = 18,
  kMsgColumnDhcp = 19,
  kMsgSetting = 20,
  kMsgDeviceNameWrong = 21,
  kMsgIpWrong = 22,
  kMsgSubnetWrong = 23,
  kMsgGatewayWrong = 24,
  kMsgGatewaySubnetWrong = 25,
  kMsgIpSubnetWrong = 26,
  kMsgIpGatewayWrong = 27,
  kMsgWinsockInitFailed = 28,
  kMsgWinsockVersion = 29,
  // The same text where a search cannot create its sockets, which the window
  // shows as it stands; the command line adds the cause in words of its own.
  kMsgSocketCreationFailed = kMsgWinsockVersion,
  // The Setting command's safeguards.
  kMsgClashWithDevice = 30,
  kMsgClashWithThisPc = 31,
  kMsgSendAnyway = 32,
  kMsgChangedSinceSearch = 33,
  kMsgNotVerifiedValues = 34,
  kMsgNotVerifiedSilent = 35,
  kMsgSendingSettings = 36,
  kMsgNow = 37,
};

inline constexpr int kMessageCount = 38;
inline constexpr int kCountMessageCount = 4;

// Both tables, UTF-8: element id * 2 + language.
extern const char* const MessageTable[kMessageCount * 2];
extern const char* const CountMessageTable[kCountMessageCount * 2];

// The constant text of a message; no range check, callers pass table constants.
[[nodiscard]] const char* GetMessageText(MessageId id, UiLanguage language);
// A count format with one "%d"; number 0 to 3.
[[nodiscard]] const char* GetCountMessageText(int number, UiLanguage language);
// A count format filled with `count`.
[[nodiscard]] std::string FormatCountMessage(int number, UiLanguage language, int count);

// Japanese when the English name of the user's language is exactly
// "Japanese", else English.
[[nodiscard]] UiLanguage DetectUiLanguage(platform::UserLocale& locale);

}  // namespace netlaro::text
