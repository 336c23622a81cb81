/*
 * Holds the program's fixed texts in two languages and picks one by arithmetic on a flat table.
 * Each message takes two neighbouring elements, English then Japanese, so the values of MessageId
 * and UiLanguage are part of the index and must keep step with the order of the texts. Messages
 * with a device count live in a second table of formats, which FormatCountMessage fills in a copy.
 * DetectUiLanguage turns the user's locale into a language value for these lookups.
 */
#include "text/messages.h"

#include <optional>
#include <string>
#include <string_view>

namespace netlaro::text {

// English, then Japanese, for each message in turn. In the Japanese texts the
// punctuation of entry 4 and the " / " separators are ASCII on purpose.
const char* const MessageTable[kMessageCount * 2] = {
    // 0
    "",
    "",
    // 1
    "Corvane Netlaro",
    "Corvane Netlaro",
    // 2
    "About Corvane Netlaro",
    "Corvane Netlaro について",
    // 3
    "Push the search button.",
    "検索ボタンを押してください。",
    // 4
    "The number of connected devices exceeded the list. The maximum is 255.",
    "接続されている機器の台数が最大表示リスト数を越えています。(最大表示 : \"255\"まで)",
    // 5
    "Successfully Completed.",
    "設定が完了しました。",
    // 6
    "Failed in the Setting.",
    "設定できませんでした。",
    // 7
    "Setup of the selected device is changed.",
    "選択した機器の設定を変更します。",
    // 8
    "Please choose device.",
    "機器を選択してください。",
    // 9
    "Close",
    "閉じる",
    // 10
    "Search",
    "検索",
    // 11
    "Cancel",
    "中断",
    // 12
    "No.",
    "No.",
    // 13
    "Model",
    "機種名",
    // 14
    "Device Name",
    "機器名",
    // 15
    "MAC Address",
    "MACアドレス",
    // 16
    "IP Address",
    "IPアドレス",
    // 17
    "Subnet Mask",
    "サブネットマスク",
    // 18
    "Default Gateway",
    "デフォルトゲートウェイ",
    // 19
    "DHCP",
    "DHCP",
    // 20
    "Setting",
    "設定",
    // 21
    "Device Name is wrong.",
    "機器名が不正です。",
    // 22
    "IP Address is wrong.",
    "IPアドレスが不正です。",
    // 23
    "Subnet Mask is wrong.",
    "サブネットマスクが不正です。",
    // 24
    "Default Gateway is wrong.",
    "デフォルトゲートウェイが不正です。",
    // 25
    "Default Gateway / Subnet Mask is wrong.",
    "デフォルトゲートウェイ / サブネットマスクが不正です。",
    // 26
    "IP Address / Subnet Mask is wrong.",
    "IPアドレス / サブネットマスクが不正です。",
    // 27
    "IP Address / Default Gateway is wrong.",
    "IPアドレス / デフォルトゲートウェイが不正です。",
    // 28
    "Can not Initialized WinSock.",
    "WinSock初期化エラー",
    // 29
    "Can not allowed WinSock Version.",
    "WinSockバージョンエラー",
    // 30
    "Another device in the list already uses this IP address:",
    "このIPアドレスは一覧の別の機器が使用しています:",
    // 31
    "This IP address is one of this PC's addresses.",
    "このIPアドレスはこのPCのアドレスです。",
    // 32
    "Send the settings anyway?",
    "それでも設定を送信しますか?",
    // 33
    "The device's settings changed since the search. The list now shows them; nothing was sent.",
    "検索の後で機器の設定が変わりました。一覧に現在の設定を表示しました。設定は送信していません。",
    // 34
    "The device reported success, but answers with other values:",
    "機器は設定完了を応答しましたが、異なる値を返しています:",
    // 35
    "The device reported success, but did not answer again.",
    "機器は設定完了を応答しましたが、その後応答がありません。",
    // 36
    "Sending the settings...",
    "設定を送信しています...",
    // 37
    "now",
    "現在",
};

// Each non-empty text holds exactly one "%d" for the device count. Japanese
// has no plural, so 1 and 2 share their Japanese text.
const char* const CountMessageTable[kCountMessageCount * 2] = {
    // 0
    "",
    "",
    // 1
    "Detected %d device.",
    "%d台の機器を検出しました。",
    // 2
    "Detected %d devices.",
    "%d台の機器を検出しました。",
    // 3
    "The number of connected devices exceeded the list. The maximum is %d.",
    "接続されている機器の台数が最大表示リスト数を越えています。(最大表示 : \"%d\"まで)",
};

// kMsgClose (9) with kJapanese (1) gives element 19, "閉じる". The pointer leads to a string literal,
// so it stays valid for the whole run and must not be freed or written to. A new message needs its
// pair of texts, its enum value and a higher kMessageCount together; a count raised without texts
// leaves null pointers at the end of the table.
const char* GetMessageText(MessageId id, UiLanguage language) {
  return MessageTable[id * 2 + language];
}

// The number selects a wording and is not the device count: 1 is the singular and 2 the plural, so
// number 2 in English is element 4, "Detected %d devices."
const char* GetCountMessageText(int number, UiLanguage language) {
  return CountMessageTable[number * 2 + language];
}

// The caller picks the singular or plural wording; count only supplies the digits. Number 2 in
// English with count 5 becomes "Detected 5 devices."
std::string FormatCountMessage(int number, UiLanguage language, int count) {
  // The table's texts are formats, but only the one "%d" is ever filled, so it
  // is replaced directly rather than handing a table text to printf.
  std::string text = GetCountMessageText(number, language);
  constexpr std::string_view kConversion = "%d";
  // A text without the conversion comes back unchanged.
  if (const auto position = text.find(kConversion); position != std::string::npos) {
    text.replace(position, kConversion.size(), std::to_string(count));
  }
  return text;
}

UiLanguage DetectUiLanguage(platform::UserLocale& locale) {
  const std::optional<std::string> name = locale.EnglishLanguageName();
  // The optional is tested before it is read, so a language without a name falls to English.
  return (name && *name == "Japanese") ? kJapanese : kEnglish;
}

}  // namespace netlaro::text
