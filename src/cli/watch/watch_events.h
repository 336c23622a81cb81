#pragma once

#include <chrono>
#include <compare>
#include <map>
#include <string>
#include <vector>

#include "cli/output/json_output.h"
#include "discovery/device_table.h"
#include "text/messages.h"

namespace netlaro::cli {

enum class WatchEventKind { Appeared, Changed, Gone, InterfaceUp, InterfaceDown };

struct WatchEvent {
  WatchEventKind kind = WatchEventKind::Appeared;
  Json device;                      // as the search's JSON gives it; gone: as last seen
  Json before = Json::object();     // changed: only the fields that changed, with their old values
  Json interface = Json::object();  // interface-up and -down: {"name", "address"}
};

// One interface a round searched on: its name and its address as text.
struct WatchedInterface {
  std::string name;
  std::string address;
  friend auto operator<=>(const WatchedInterface&, const WatchedInterface&) = default;
};

// Turns the interfaces of each round into those that came and went since the
// round before: interface-down for each gone, then interface-up for each new,
// both by name and address. The first round only sets what is known.
class InterfaceWatch {
 public:
  [[nodiscard]] std::vector<WatchEvent> TakeRound(std::vector<WatchedInterface> interfaces);

 private:
  bool first_ = true;
  std::vector<WatchedInterface> known_;  // sorted
};

// Turns the devices of each round of searches into what changed since the
// rounds before. Devices are told apart by MAC.
class DeviceWatch {
 public:
  explicit DeviceWatch(int goneAfter) : goneAfter_(goneAfter) {}

  // The events of one round that found `devices`: appeared (a MAC not known,
  // or known again after it was gone), changed (model, name, DHCP, address,
  // mask or gateway differ), in the table's order; then gone, by MAC, for a
  // device missed in `goneAfter` rounds in a row. A round that did not run to
  // its end (`complete` false) says nothing of the devices it did not hear.
  [[nodiscard]] std::vector<WatchEvent> TakeRound(const discovery::DeviceTable& devices,
                                                  bool complete = true);

 private:
  struct Known {
    Json device;
    int missed = 0;
  };
  int goneAfter_;
  std::map<std::string, Known> known_;  // by the MAC as shown
};

// "2026-12-16T09:52:26.123Z".
[[nodiscard]] std::string IsoUtcTime(std::chrono::system_clock::time_point time);

// One event as a JSON line (no line end): time (UTC), round, event, device
// and before for a change; interface in place of device for an interface's event.
[[nodiscard]] std::string WatchEventJsonLine(const WatchEvent& event, int round,
                                             std::chrono::system_clock::time_point time);

// "2026-12-16 18:52:26 +09:00": the time at `utcOffsetMinutes` from UTC.
[[nodiscard]] std::string LocalTimeText(std::chrono::system_clock::time_point time,
                                        int utcOffsetMinutes);

// The local time's offset from UTC at `time`, in minutes, as this machine's
// time zone says.
[[nodiscard]] int LocalUtcOffsetMinutes(std::chrono::system_clock::time_point time);

// The header of the table of events, in `language`, its columns aligned with
// the lines WatchEventTableLine gives (no line end).
[[nodiscard]] std::string WatchTableHeader(text::UiLanguage language = text::kEnglish);

// One event as a line of that table (no line end): local time with its offset,
// round, event, then the device's MAC, model, name and address and what
// changed, or the interface's name and address; words in `language`.
[[nodiscard]] std::string WatchEventTableLine(const WatchEvent& event, int round,
                                              std::chrono::system_clock::time_point time,
                                              int utcOffsetMinutes,
                                              text::UiLanguage language = text::kEnglish);

}  // namespace netlaro::cli
