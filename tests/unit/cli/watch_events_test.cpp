/*
 * Feeds hand-built rounds of devices and interfaces to the two watches and checks the events that
 * come back, then how an event and its time are written as text. Round turns short record texts
 * into the table a device watch takes, and Said turns the events into strings, so a round compares
 * as a list of phrases. A watch carries what it learned from one round to the next, so the order
 * of the TakeRound calls within a test matters.
 */
#include "cli/watch/watch_events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devicelist/device_records.h"

namespace netlaro::cli {
namespace {

using netlaro::testing::AppendRecord;
using netlaro::testing::RecordTexts;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr std::string_view kA = "00:1B:2C:00:00:0A";
constexpr std::string_view kB = "00:1B:2C:00:00:0B";

discovery::DeviceTable Round(const std::vector<RecordTexts>& devices) {
  discovery::DeviceTable table;
  for (const RecordTexts& device : devices) {
    AppendRecord(table, device);
  }
  return table;
}

// Each event as "appeared 00:1B:...:0A", with the changed fields' old values.
std::vector<std::string> Said(const std::vector<WatchEvent>& events) {
  std::vector<std::string> said;
  for (const WatchEvent& event : events) {
    // The kind is the index, so Appeared, Changed and Gone must keep the values 0, 1 and 2.
    // Interface events have no name here and must not be passed in.
    const char* kinds[] = {"appeared", "changed", "gone"};
    std::string text = std::string(kinds[static_cast<int>(event.kind)]) + " " +
                       event.device["mac"].get<std::string>();
    // Keys come in the order the Json holds them; an expected text below has ip ahead of gateway,
    // which is not alphabetical.
    for (const auto& [key, old] : event.before.items()) {
      text += " " + key + " was " + old.get<std::string>();
    }
    said.push_back(text);
  }
  return said;
}

TEST(DeviceWatch, AppearChangeGoneAfterExactlyNMissedRoundsAndBackAgain) {
  DeviceWatch watch(3);
  const RecordTexts a{.mac = kA};
  const RecordTexts b{.mac = kB, .ip = "10.77.1.21"};
  RecordTexts bMoved = b;
  bMoved.ip = "10.77.1.99";
  bMoved.gateway = "255.255.255.255";  // no gateway now, shown as ""
  // One watch takes the rows in turn, so a row's result depends on those above it. With a limit of
  // 3, a is missed in rounds 5, 6 and 7 and is gone in 7; round 8 does not report it again. Round
  // 11 wipes out the miss of round 10, so the next gone needs 12, 13 and 14.
  const std::vector<std::pair<std::vector<RecordTexts>, std::vector<std::string>>> rounds = {
      {{a}, {"appeared 00:1B:2C:00:00:0A"}},
      {{a, b}, {"appeared 00:1B:2C:00:00:0B"}},
      {{b, a}, {}},  // another order is no change
      {{a, bMoved}, {"changed 00:1B:2C:00:00:0B ip was 10.77.1.21 gateway was 10.77.1.1"}},
      {{bMoved}, {}},  // a missed once
      {{bMoved}, {}},  // twice
      {{bMoved}, {"gone 00:1B:2C:00:00:0A"}},
      {{bMoved}, {}},
      {{a, bMoved}, {"appeared 00:1B:2C:00:00:0A"}},  // back after gone
      {{bMoved}, {}},
      {{a, bMoved}, {}},  // one missed round in between resets the count
      {{bMoved}, {}},
      {{bMoved}, {}},
      {{bMoved}, {"gone 00:1B:2C:00:00:0A"}},
  };
  int number = 0;
  for (const auto& [devices, expected] : rounds) {
    SCOPED_TRACE("round " + std::to_string(++number));
    EXPECT_THAT(Said(watch.TakeRound(Round(devices))), ElementsAreArray(expected));
  }
}

TEST(DeviceWatch, AnInterruptedRoundCountsNoMissAndAGoneAfterOfOneIsImmediate) {
  DeviceWatch watch(1);
  EXPECT_THAT(Said(watch.TakeRound(Round({{.mac = kA}, {.mac = kB}}))),
              ElementsAre("appeared 00:1B:2C:00:00:0A", "appeared 00:1B:2C:00:00:0B"));
  // The false marks the round as cut short. With a limit of 1, B's absence would otherwise give
  // gone here; the next full round without B does.
  EXPECT_THAT(Said(watch.TakeRound(Round({{.mac = kA}}), false)), IsEmpty());
  EXPECT_THAT(Said(watch.TakeRound(Round({{.mac = kA}}))), ElementsAre("gone 00:1B:2C:00:00:0B"));
}

TEST(DeviceWatch, ADeviceListedTwiceInOneRoundIsOneDevice) {
  DeviceWatch watch(3);
  const std::vector<WatchEvent> events =
      watch.TakeRound(Round({{.mac = kA, .ip = "10.77.1.20"}, {.mac = kA, .ip = "10.78.1.20"}}));
  EXPECT_THAT(Said(events), ElementsAre("appeared 00:1B:2C:00:00:0A"));
  EXPECT_THAT(Said(watch.TakeRound(Round({{.mac = kA, .ip = "10.77.1.20"}}))), IsEmpty());
}

TEST(WatchEventLines, JsonLineCarriesTimeRoundEventDeviceAndBefore) {
  DeviceWatch watch(3);
  (void)watch.TakeRound(Round({{.deviceName = "Door", .mac = kA}}));
  const std::vector<WatchEvent> events =
      watch.TakeRound(Round({{.deviceName = "Gate\x1b", .mac = kA}}));
  ASSERT_EQ(1u, events.size());
  // 2026-12-16 09:52:26.007 UTC.
  const std::chrono::system_clock::time_point time{std::chrono::milliseconds(1797414746007)};
  const std::string line = WatchEventJsonLine(events[0], 2, time);
  EXPECT_EQ(std::string::npos, line.find('\n'));
  const Json parsed = Json::parse(line);
  EXPECT_EQ("2026-12-16T09:52:26.007Z", parsed["time"]);
  EXPECT_EQ(2, parsed["round"]);
  EXPECT_EQ("changed", parsed["event"]);
  EXPECT_EQ("Gate\x1b", parsed["device"]["name"]);
  EXPECT_EQ(1, parsed["device"]["number"]);
  EXPECT_EQ(Json({{"name", "Door"}}), parsed["before"]);

  // The table: local time with its offset, columns aligned under the header.
  EXPECT_EQ(
      "Time                        Round  Event           MAC Address        Model       "
      "Device Name  IP Address       Changes",
      WatchTableHeader());
  // The offset is in minutes: 9 * 60 moves 09:52:26 to 18:52:26, and the milliseconds are dropped.
  // The control byte is written out as four visible characters, while the JSON line gives the byte
  // itself back once parsed.
  EXPECT_EQ(
      "2026-12-16 18:52:26 +09:00  2      changed         00:1B:2C:00:00:0A  CAM-100     "
      "Gate\\x1B     10.77.1.20       name Door -> Gate\\x1B",
      WatchEventTableLine(events[0], 2, time, 9 * 60));
  // Padding counts a full-width character as two columns: the three-character heading above the
  // name takes 6 and gets 6 spaces, as wide as the 8 characters and 4 spaces below it.
  EXPECT_EQ(
      "時刻                        ラウンド  イベント        MACアドレス        機種名      "
      "機器名      IPアドレス       変更内容",
      WatchTableHeader(text::kJapanese));
  EXPECT_EQ(
      "2026-12-16 18:52:26 +09:00  2         変更            00:1B:2C:00:00:0A  CAM-100     "
      "Gate\\x1B    10.77.1.20       name Door -> Gate\\x1B",
      WatchEventTableLine(events[0], 2, time, 9 * 60, text::kJapanese));
  const WatchEvent appeared{WatchEventKind::Appeared, events[0].device, Json::object()};
  EXPECT_FALSE(Json::parse(WatchEventJsonLine(appeared, 1, time)).contains("before"));
}

TEST(WatchInterfaces, ThoseThatCameAndWentBetweenRounds) {
  InterfaceWatch watch;
  const WatchedInterface eth0{"eth0", "10.77.0.1"};
  const WatchedInterface eth1{"eth1", "10.78.0.1"};
  const WatchedInterface eth1Readdressed{"eth1", "10.78.0.9"};
  EXPECT_TRUE(watch.TakeRound({eth0, eth1}).empty()) << "the first round only learns them";
  EXPECT_TRUE(watch.TakeRound({eth1, eth0}).empty()) << "order does not count";
  // Name and address together identify an interface, so a new address is a down for the old pair
  // followed by an up for the new one.
  const std::vector<WatchEvent> readdressed = watch.TakeRound({eth0, eth1Readdressed});
  ASSERT_EQ(2u, readdressed.size());
  EXPECT_EQ(WatchEventKind::InterfaceDown, readdressed[0].kind);
  EXPECT_EQ(Json({{"name", "eth1"}, {"address", "10.78.0.1"}}), readdressed[0].interface);
  EXPECT_EQ(WatchEventKind::InterfaceUp, readdressed[1].kind);
  EXPECT_EQ(Json({{"name", "eth1"}, {"address", "10.78.0.9"}}), readdressed[1].interface);
  // Interfaces have no missed-round limit: one empty round takes both down, eth0 first, so none[1]
  // is eth1 with its later address.
  const std::vector<WatchEvent> none = watch.TakeRound({});
  ASSERT_EQ(2u, none.size());
  EXPECT_EQ(WatchEventKind::InterfaceDown, none[1].kind);

  const auto time = std::chrono::system_clock::time_point{};
  const Json line = Json::parse(WatchEventJsonLine(none[1], 4, time));
  EXPECT_EQ(Json({{"time", "1970-01-01T00:00:00.000Z"},
                  {"round", 4},
                  {"event", "interface-down"},
                  {"interface", {{"name", "eth1"}, {"address", "10.78.0.9"}}}}),
            line);
  EXPECT_EQ("1970-01-01 00:00:00 +00:00  4      interface-down  eth1  10.78.0.9",
            WatchEventTableLine(none[1], 4, time, 0));
}

TEST(LocalTimeText, OffsetsEitherSideOfUtcAcrossMidnight) {
  using std::chrono::milliseconds;
  // 2026-12-16 09:52:26.007 UTC.
  const std::chrono::system_clock::time_point time{milliseconds(1797414746007)};
  // The sign belongs to the whole offset: -210 minutes turns 09:52 into 06:22 and is shown as
  // -03:30. Going 14:10 ahead gives 24:02, which is 00:02 the next day; ten hours back gives 23:52
  // the day before.
  const std::pair<int, const char*> cases[] = {
      {0, "2026-12-16 09:52:26 +00:00"},
      {9 * 60, "2026-12-16 18:52:26 +09:00"},
      {-(3 * 60 + 30), "2026-12-16 06:22:26 -03:30"},
      {14 * 60 + 10, "2026-12-17 00:02:26 +14:10"},
      {-10 * 60, "2026-12-15 23:52:26 -10:00"},
  };
  for (const auto& [offset, text] : cases) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(text, LocalTimeText(time, offset));
  }
}

TEST(IsoUtcTime, DatesAcrossYearsAndLeapDays) {
  using std::chrono::milliseconds;
  using std::chrono::system_clock;
  EXPECT_EQ("1970-01-01T00:00:00.000Z", IsoUtcTime(system_clock::time_point{}));
  EXPECT_EQ("2024-02-29T23:59:59.999Z",
            IsoUtcTime(system_clock::time_point{milliseconds(1709251199999)}));
}

}  // namespace
}  // namespace netlaro::cli
