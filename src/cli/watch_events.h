#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "cli/json_output.h"
#include "discovery/device_table.h"
#include "text/messages.h"

namespace netlaro::cli {

enum class WatchEventKind { Appeared, Changed, Gone };

struct WatchEvent {
  WatchEventKind kind = WatchEventKind::Appeared;
  Json device;                   // as the search's JSON gives it; gone: as last seen
  Json before = Json::object();  // changed: only the fields that changed, with their old values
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

// One event as a JSON line (no line end): time, round, event, device, and
// before for a change.
[[nodiscard]] std::string WatchEventJsonLine(const WatchEvent& event, int round,
                                             std::chrono::system_clock::time_point time);

// One event as a readable line (no line end), with the time; the event's word
// in `language`.
[[nodiscard]] std::string WatchEventTableLine(const WatchEvent& event, int round,
                                              std::chrono::system_clock::time_point time,
                                              text::UiLanguage language = text::kEnglish);

}  // namespace netlaro::cli
