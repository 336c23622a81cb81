/*
 * Follows devices from round to round by MAC and writes what changed as JSON or text lines.
 * TakeRound compares the listed devices with `known_`, which carries each device's last state and
 * its count of missed rounds to the next call, so it must be called once per round and in order.
 * The line writers keep no state and work from the event, round and time they are given.
 */
#include "cli/watch_events.h"

#include <array>
#include <cstdio>
#include <set>
#include <string_view>

#include "cli/cli_texts.h"
#include "cli/shown_text.h"
#include "discovery/valid_entries.h"

namespace netlaro::cli {
namespace {

// The fields whose change is reported; number only says where the device was listed.
constexpr std::array<std::string_view, 6> kWatchedKeys = {"model", "name", "dhcp",
                                                          "ip",    "mask", "gateway"};

// JSON lines carry these words as they are, while table lines pass them through Localized.
const char* KindText(WatchEventKind kind) {
  switch (kind) {
    case WatchEventKind::Appeared:
      return "appeared";
    case WatchEventKind::Changed:
      return "changed";
    case WatchEventKind::Gone:
      return "gone";
  }
  return "";
}

// A device's text on a terminal: control bytes as \xNN, so they cannot steer it.
std::string Text(const Json& value) {
  // Strings lose their JSON quotes here; other values keep their JSON form.
  const std::string shown =
      ShownDeviceText(value.is_string() ? value.get<std::string>() : value.dump());
  return shown.empty() ? "-" : shown;
}

}  // namespace

std::vector<WatchEvent> DeviceWatch::TakeRound(const discovery::DeviceTable& devices,
                                               bool complete) {
  std::vector<WatchEvent> events;
  std::set<std::string> seen;
  // Row order decides the order of the appeared and changed events, and which of two rows with one
  // MAC is kept.
  const auto records = discovery::ValidRecords(devices);
  for (std::size_t row = 0; row < records.size(); ++row) {
    Json device = DeviceJson(records[row], static_cast<int>(row));
    const std::string mac = device["mac"].get<std::string>();
    // A device heard at two addresses in one round counts once, as first listed.
    if (!seen.insert(mac).second) {
      continue;
    }
    const auto found = known_.find(mac);
    if (found == known_.end()) {
      // Copied into the event first, since the next line moves `device` away.
      events.push_back(WatchEvent{WatchEventKind::Appeared, device, Json::object()});
      known_.emplace(mac, Known{std::move(device), 0});
      continue;
    }
    Known& known = found->second;
    Json before = Json::object();
    for (const std::string_view key : kWatchedKeys) {
      const std::string name(key);
      // `before` collects old values only where they differ; if it stays empty, no event is made.
      if (known.device[name] != device[name]) {
        before[name] = known.device[name];
      }
    }
    if (!before.empty()) {
      events.push_back(WatchEvent{WatchEventKind::Changed, device, std::move(before)});
    }
    // Replaces the stored state after every hearing, so the next round is compared with this one
    // and not with the first.
    known.device = std::move(device);
    known.missed = 0;
  }
  // A device not heard in an unfinished round may still be there, so its miss is not counted.
  if (!complete) {
    return events;
  }
  for (auto it = known_.begin(); it != known_.end();) {
    // A heard device skips the increment. With `goneAfter_` 2, one miss gives 1 and keeps the
    // device, and a second in a row reports it.
    if (seen.contains(it->first) || ++it->second.missed < goneAfter_) {
      ++it;
      continue;
    }
    // The event copies the last known state before the entry is erased.
    events.push_back(WatchEvent{WatchEventKind::Gone, it->second.device, Json::object()});
    it = known_.erase(it);
  }
  return events;
}

std::string IsoUtcTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Floor, not truncation, so times before 1970 still split into an earlier day and a positive
  // time of day.
  const auto milliseconds = floor<std::chrono::milliseconds>(time);
  const auto days = floor<std::chrono::days>(milliseconds);
  const year_month_day date(days);
  const hh_mm_ss<std::chrono::milliseconds> clock(milliseconds - days);
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()),
                static_cast<int>(clock.subseconds().count()));
  return text.data();
}

std::string WatchEventJsonLine(const WatchEvent& event, int round,
                               std::chrono::system_clock::time_point time) {
  Json line = Json{{"time", IsoUtcTime(time)},
                   {"round", round},
                   {"event", KindText(event.kind)},
                   {"device", event.device}};
  // The key is left out for other kinds, rather than written as an empty object.
  if (event.kind == WatchEventKind::Changed) {
    line["before"] = event.before;
  }
  return JsonLine(line);
}

std::string WatchEventTableLine(const WatchEvent& event, int round,
                                std::chrono::system_clock::time_point time,
                                text::UiLanguage language) {
  const Json& device = event.device;
  // Fields are set apart by two blanks without padding, so columns do not line up between lines.
  // The time is UTC, as in the JSON line.
  std::string line = IsoUtcTime(time) + "  " + Localized("round", language) + " " +
                     std::to_string(round) + "  " + Localized(KindText(event.kind), language) +
                     "  " + Text(device["mac"]) + "  " + Text(device["model"]) + "  " +
                     Text(device["name"]) + "  " + Text(device["ip"]);
  // Adds nothing unless the event is a change; each entry pairs the old value from `before` with
  // the new one from `device`, as in `name A -> B`.
  for (const auto& [key, old] : event.before.items()) {
    line += "  " + key + " " + Text(old) + " -> " + Text(device[key]);
  }
  return line;
}

}  // namespace netlaro::cli
