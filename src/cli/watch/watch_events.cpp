/*
 * Compares each round of a watch with what earlier rounds left behind and writes the differences
 * as JSON or table lines. The two TakeRound methods hold the state: each matches the new round
 * against its `known_`, collects events and then updates `known_`. They must be called once per
 * round and in order, since a call is what counts as a round. The formatting functions keep no
 * state and get the time from the caller; the table's header and lines agree because both take
 * their widths from Widths.
 */
#include "cli/watch/watch_events.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <set>
#include <string_view>

#include "cli/options/cli_texts.h"
#include "cli/output/device_table_output.h"
#include "cli/output/shown_text.h"
#include "discovery/device_table.h"

namespace netlaro::cli {
namespace {

// The fields whose change is reported; number only says where the device was listed.
constexpr std::array<std::string_view, 6> kWatchedKeys = {"model", "name", "dhcp",
                                                          "ip",    "mask", "gateway"};

// The words serve twice: unchanged as the JSON event value, and as the key given to Localized for
// the table. Changing one changes both.
const char* KindText(WatchEventKind kind) {
  switch (kind) {
    case WatchEventKind::Appeared:
      return "appeared";
    case WatchEventKind::Changed:
      return "changed";
    case WatchEventKind::Gone:
      return "gone";
    case WatchEventKind::InterfaceUp:
      return "interface-up";
    case WatchEventKind::InterfaceDown:
      return "interface-down";
  }
  // Reached only by a value outside the enumerators. With no default case, a compiler can warn
  // when a new kind has no word.
  return "";
}

// A device's text on a terminal: control bytes as \xNN, so they cannot steer it.
std::string Text(const Json& value) {
  // A string is taken without its JSON quotes; any other value is shown as JSON writes it, so a
  // boolean reads true or false.
  const std::string shown =
      ShownDeviceText(value.is_string() ? value.get<std::string>() : value.dump());
  return shown.empty() ? "-" : shown;
}

// The table's columns, each at least as wide as its values usually are and
// as its title in the language; a longer value pushes the rest of its line on.
constexpr std::array<int, 7> kLeastColumnWidths = {26, 5, 14, 17, 10, 10, 15};
using ColumnTitles = std::array<std::string, 7>;
using ColumnWidths = std::array<int, 7>;

// The order must match kLeastColumnWidths and the cells in WatchEventTableLine. The changes come
// last and need no width, so they are not among the seven.
ColumnTitles Titles(text::UiLanguage language) {
  // The device's columns are named as in the list.
  return {Localized("Time", language),
          Localized("Round", language),
          Localized("Event", language),
          text::GetMessageText(text::kMsgColumnMac, language),
          text::GetMessageText(text::kMsgColumnModel, language),
          text::GetMessageText(text::kMsgColumnDeviceName, language),
          text::GetMessageText(text::kMsgColumnIp, language)};
}

ColumnWidths Widths(text::UiLanguage language) {
  const ColumnTitles titles = Titles(language);
  ColumnWidths widths = kLeastColumnWidths;
  for (std::size_t column = 0; column < widths.size(); ++column) {
    // A title can only widen its column: with a least width of 5, a title of 8 columns gives 8 and
    // one of 4 leaves 5.
    widths[column] = std::max(widths[column], TerminalColumns(titles[column]));
  }
  return widths;
}

// The cell's text padded to its column's width, two blanks after.
std::string Cell(const std::string& text, int width) {
  // Negative when the text is wider than its column, so it is clamped before the cast, which would
  // otherwise turn it into a huge count. At width 5, "12" gets 3 + 2 blanks and a text of 8
  // columns gets just the 2.
  const int padding = width - TerminalColumns(text);
  return text + std::string(static_cast<std::size_t>(std::max(padding, 0)) + 2, ' ');
}

// Tells which payload an event carries, `interface` or `device`; both line writers branch on it.
bool IsInterfaceEvent(WatchEventKind kind) {
  return kind == WatchEventKind::InterfaceUp || kind == WatchEventKind::InterfaceDown;
}

}  // namespace

std::vector<WatchEvent> InterfaceWatch::TakeRound(std::vector<WatchedInterface> interfaces) {
  // Sorted by name, then address. Both unique and set_difference below need this order, and
  // `known_` keeps it for the next round.
  std::ranges::sort(interfaces);
  const auto [end, last] = std::ranges::unique(interfaces);
  interfaces.erase(end, last);
  std::vector<WatchEvent> events;
  const auto add = [&events](WatchEventKind kind, const WatchedInterface& entry) {
    events.push_back(
        WatchEvent{.kind = kind,
                   .device = Json::object(),
                   .before = Json::object(),
                   .interface = Json{{"name", entry.name}, {"address", entry.address}}});
  };
  // The flag, not an empty `known_`, marks the first round: after a first round without
  // interfaces, one found in the second is reported as up.
  if (!first_) {
    std::vector<WatchedInterface> changed;
    // Entries are compared by name and address together, so an interface that keeps its name but
    // moves from address A to B gives a down for A and an up for B.
    std::ranges::set_difference(known_, interfaces, std::back_inserter(changed));
    for (const WatchedInterface& gone : changed) {
      add(WatchEventKind::InterfaceDown, gone);
    }
    // The vector is used again; without this the entries that went down would be reported as up
    // too.
    changed.clear();
    std::ranges::set_difference(interfaces, known_, std::back_inserter(changed));
    for (const WatchedInterface& came : changed) {
      add(WatchEventKind::InterfaceUp, came);
    }
  }
  first_ = false;
  known_ = std::move(interfaces);
  return events;
}

// Works in two passes: the table's rows give appeared and changed events, then `known_` is walked
// for devices that were not heard.
std::vector<WatchEvent> DeviceWatch::TakeRound(const discovery::DeviceTable& devices,
                                               bool complete) {
  std::vector<WatchEvent> events;
  // MACs heard this round: it drops repeated rows in the first pass and spares heard devices in
  // the second.
  std::set<std::string> seen;
  const auto records = discovery::ListedDevices(devices);
  for (std::size_t row = 0; row < records.size(); ++row) {
    Json device = DeviceJson(records[row], static_cast<int>(row));
    const std::string mac = device["mac"].get<std::string>();
    // A device heard at two addresses in one round counts once, as first listed.
    if (!seen.insert(mac).second) {
      continue;
    }
    const auto found = known_.find(mac);
    if (found == known_.end()) {
      // The event takes its copy before `device` is moved into `known_`; the other order would
      // report an emptied object.
      events.push_back(WatchEvent{WatchEventKind::Appeared, device, Json::object(), {}});
      known_.emplace(mac, Known{std::move(device), 0});
      continue;
    }
    Known& known = found->second;
    Json before = Json::object();
    for (const std::string_view key : kWatchedKeys) {
      const std::string name(key);
      // Only watched keys are compared, so a device that merely moved to another row gives no
      // event. A name going from A to B puts name: A in `before`, while the event's `device` holds
      // B.
      if (known.device[name] != device[name]) {
        before[name] = known.device[name];
      }
    }
    if (!before.empty()) {
      events.push_back(WatchEvent{WatchEventKind::Changed, device, std::move(before), {}});
    }
    // Stored even when no watched field changed, so that a later gone event shows the device as
    // last heard.
    known.device = std::move(device);
    known.missed = 0;
  }
  // Devices heard in a cut-short round already had their count reset above; the counts of the
  // others stay as they were.
  if (!complete) {
    return events;
  }
  for (auto it = known_.begin(); it != known_.end();) {
    // The count goes up only for devices not seen, as the left side is tested first. With
    // `goneAfter_` 3, the first two misses give 1 and 2 and keep the device; the third reaches 3
    // and reports it.
    if (seen.contains(it->first) || ++it->second.missed < goneAfter_) {
      ++it;
      continue;
    }
    events.push_back(WatchEvent{WatchEventKind::Gone, it->second.device, Json::object(), {}});
    // Erasing yields the next iterator, so this branch must not advance it again.
    it = known_.erase(it);
  }
  return events;
}

std::string IsoUtcTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Rounds down rather than towards zero, which keeps the time of day positive before 1970: one
  // millisecond before the epoch becomes 23:59:59.999 on 1969-12-31.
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

std::string LocalTimeText(std::chrono::system_clock::time_point time, int utcOffsetMinutes) {
  using namespace std::chrono;
  // The offset is added before the split into day and clock, so the date moves with it: 23:30 UTC
  // at +540 minutes is 08:30 on the next day.
  const auto local = floor<seconds>(time) + minutes(utcOffsetMinutes);
  const auto days = floor<std::chrono::days>(local);
  const year_month_day date(days);
  const hh_mm_ss<seconds> clock(local - days);
  // The sign is printed on its own, so the parts must be positive: -210 gives 210 / 60 = 3 and 210
  // % 60 = 30, shown as -03:30.
  const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02u-%02u %02d:%02d:%02d %c%02d:%02d",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()), utcOffsetMinutes < 0 ? '-' : '+',
                offset / 60, offset % 60);
  return text.data();
}

int LocalUtcOffsetMinutes(std::chrono::system_clock::time_point time) {
  // The standard library of our compilers has no time zone database yet:
  // the C library's broken-down local and UTC times of one instant differ by
  // the offset.
  const std::time_t instant = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  std::tm utc{};
#ifdef _WIN32
  // The Windows functions take the result first and return zero on success; the POSIX ones below
  // take it second and return null on failure. Either way a failure counts as offset 0.
  if (localtime_s(&local, &instant) != 0 || gmtime_s(&utc, &instant) != 0) {
    return 0;
  }
#else
  if (localtime_r(&instant, &local) == nullptr || gmtime_r(&instant, &utc) == nullptr) {
    return 0;
  }
#endif
  // Each broken-down time read as if it were UTC: their difference is the offset.
  const auto minutesOf = [](const std::tm& t) {
    using namespace std::chrono;
    // The C library counts years from 1900 and months from 0.
    const sys_days day = year(t.tm_year + 1900) / month(static_cast<unsigned>(t.tm_mon + 1)) /
                         std::chrono::day(static_cast<unsigned>(t.tm_mday));
    // Whole days are included so that the two times may lie on different dates: local 00:30
    // against UTC 15:30 the day before is 1440 + 30 - 930 = 540.
    return duration_cast<minutes>(day.time_since_epoch()).count() + t.tm_hour * 60 + t.tm_min;
  };
  return static_cast<int>(minutesOf(local) - minutesOf(utc));
}

std::string WatchEventJsonLine(const WatchEvent& event, int round,
                               std::chrono::system_clock::time_point time) {
  Json line = Json{{"time", IsoUtcTime(time)}, {"round", round}, {"event", KindText(event.kind)}};
  // A line has either `interface` or `device`, never both, so a reader can tell the two sorts of
  // event by the key.
  if (IsInterfaceEvent(event.kind)) {
    line["interface"] = event.interface;
  } else {
    line["device"] = event.device;
  }
  if (event.kind == WatchEventKind::Changed) {
    line["before"] = event.before;
  }
  return JsonLine(line);
}

std::string WatchTableHeader(text::UiLanguage language) {
  const ColumnTitles titles = Titles(language);
  const ColumnWidths widths = Widths(language);
  std::string line;
  for (std::size_t column = 0; column < titles.size(); ++column) {
    line += Cell(titles[column], widths[column]);
  }
  return line + Localized("Changes", language);
}

std::string WatchEventTableLine(const WatchEvent& event, int round,
                                std::chrono::system_clock::time_point time, int utcOffsetMinutes,
                                text::UiLanguage language) {
  // Worked out again from the language for each line, so header and lines align only when both are
  // given the same one.
  const ColumnWidths widths = Widths(language);
  std::string line = Cell(LocalTimeText(time, utcOffsetMinutes), widths[0]) +
                     Cell(std::to_string(round), widths[1]) +
                     Cell(Localized(KindText(event.kind), language), widths[2]);
  if (IsInterfaceEvent(event.kind)) {
    // These start in the MAC column and are not padded to the device columns.
    line += Text(event.interface["name"]) + "  " + Text(event.interface["address"]);
  } else {
    const Json& device = event.device;
    line += Cell(Text(device["mac"]), widths[3]) + Cell(Text(device["model"]), widths[4]) +
            Cell(Text(device["name"]), widths[5]) + Cell(Text(device["ip"]), widths[6]);
    std::string changes;
    for (const auto& [key, old] : event.before.items()) {
      // A name that went from A to B reads `name A -> B`, with two blanks between changes.
      // `before` is empty for other kinds, so they add nothing.
      changes += (changes.empty() ? "" : "  ") + key + " " + Text(old) + " -> " + Text(device[key]);
    }
    line += changes;
  }
  // A line of a device with nothing changed ends with the padding of its last cell.
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line;
}

}  // namespace netlaro::cli
