/*
 * Checks the command line's bilingual texts at two levels. The first two tests work on the
 * translation table: a text is looked up by its English wording, its {} holes are filled in order,
 * and each entry is held to rules that keep that lookup sound. The last test goes through apply's
 * plan preview, where the language reaches the printed table but must leave the JSON alone.
 */
#include "cli/options/cli_texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "cli/apply/apply_command.h"
#include "devicelist/device_records.h"

namespace netlaro::cli {
namespace {

using ::testing::HasSubstr;

TEST(CliTexts, JapaneseForTheCommandLinesOwnWordsEnglishUnchanged) {
  struct Case {
    std::string_view english;
    // The list does not own its values. Brace initialisation of the local array below keeps them
    // alive as long as the array itself, so a Case should not be returned or stored elsewhere.
    std::initializer_list<std::string_view> values;
    const char* englishText;
    const char* japaneseText;
  };
  const Case cases[] = {
      {"applied", {}, "applied", "適用済み"},
      {"not found", {}, "not found", "未検出"},
      {", not verified", {}, ", not verified", "、未確認"},
      {"interrupted; nothing was sent",
       {},
       "interrupted; nothing was sent",
       "中断しました。何も送信していません"},
      {"Searching: {} of {} GetNetworkInfo requests sent, {} devices so far",
       {"2", "3", "5"},
       "Searching: 2 of 3 GetNetworkInfo requests sent, 5 devices so far",
       "検索中: GetNetworkInfo 要求 2 / 3 送信、これまでに 5 台"},
      {"a text with no translation",
       {},
       "a text with no translation",
       "a text with no translation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(c.englishText, Localized(c.english, text::kEnglish, c.values));
    EXPECT_EQ(c.japaneseText, Localized(c.english, text::kJapanese, c.values));
  }
}

TEST(CliTexts, EveryEntryHasATranslationWithTheSameValues) {
  // Steps past both characters of each match, so "{}{}" counts as two holes.
  const auto holes = [](std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("{}"); at != std::string_view::npos;
         at = text.find("{}", at + 2)) {
      ++count;
    }
    return count;
  };
  for (const CliTextTranslation& entry : CliTextTranslations()) {
    SCOPED_TRACE(entry.english);
    EXPECT_FALSE(entry.japanese.empty());
    EXPECT_EQ(holes(entry.english), holes(entry.japanese));
    // The English text is the lookup key, so a second entry with the same wording would leave its
    // translation ambiguous.
    EXPECT_EQ(
        1, std::ranges::count(CliTextTranslations(), entry.english, &CliTextTranslation::english));
  }
}

TEST(CliTexts, ApplysTableFollowsTheLanguageItsJsonDoesNot) {
  auto devices = std::make_unique<discovery::DeviceTable>();
  testing::AppendRecord(*devices,
                        {.deviceName = "One", .mac = "00-1B-2C-00-00-01", .ip = "10.77.0.11"});
  testing::AppendRecord(*devices,
                        {.deviceName = "Two", .mac = "00-1B-2C-00-00-02", .ip = "10.77.0.12"});
  const auto row = [](int line, std::uint8_t macLast, std::uint32_t ip) {
    PlanRow planRow;
    planRow.line = line;
    planRow.mac = {0x00, 0x1B, 0x2C, 0x00, 0x00, macLast};
    planRow.ip = platform::Ipv4Address::FromHostOrder(ip);
    planRow.mask = platform::Ipv4Address::FromOctets(255, 255, 0, 0);
    return planRow;
  };
  // Not found, refused by validation (the network address), and in conflict.
  const std::vector<PlanRow> plan = {row(2, 0x09, 0x0A4D0064), row(3, 0x01, 0x0A4D0000),
                                     row(4, 0x02, 0x0A4D000B)};
  const auto english = PreviewPlan(plan, *devices, text::kEnglish);
  const auto japanese = PreviewPlan(plan, *devices, text::kJapanese);
  EXPECT_EQ(FormatPlanJson(english), FormatPlanJson(japanese));
  EXPECT_THAT(FormatPlanJson(japanese), HasSubstr(R"("status": "conflict")"));

  const std::string table = FormatPlanTable(japanese, text::kJapanese);
  EXPECT_THAT(table, HasSubstr("2 行目  00:1B:2C:00:00:09  未検出\n"));
  EXPECT_THAT(table, HasSubstr("機器 00-1B-2C-00-00-01 (One) が 10.77.0.11 を使用中です"));
  EXPECT_THAT(FormatPlanTable(english), HasSubstr("line 2  00:1B:2C:00:00:09  not found\n"));
}

}  // namespace
}  // namespace netlaro::cli
