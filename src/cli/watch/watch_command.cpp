#include "cli/watch/watch_command.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options/cli_texts.h"
#include "cli/output/program_message.h"
#include "cli/watch/watch_events.h"
#include "discovery/interface_table.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {
namespace {

// A round that could not search is not repeated faster than this.
constexpr std::uint64_t kRetryMilliseconds = 1000;
// Waits are cut into steps so that an interrupt is seen within one.
constexpr std::uint64_t kWaitStepMilliseconds = 100;

// Waits until `until` on the platform clock; false when interrupted first.
bool WaitUntil(platform::Clock& clock, std::uint64_t until, const discovery::SearchState& state) {
  for (std::uint64_t now = clock.NowMilliseconds(); now < until; now = clock.NowMilliseconds()) {
    if (state.cancelRequested.load()) {
      return false;
    }
    clock.SleepMilliseconds(
        static_cast<std::uint32_t>(std::min(until - now, kWaitStepMilliseconds)));
  }
  return !state.cancelRequested.load();
}

// The interfaces a search would use now, named as the system names them. Read
// after each round's search, so that a link that went down during it is said
// before the devices behind it are missed.
std::vector<WatchedInterface> CurrentInterfaces(CliPlatform& platform) {
  discovery::InterfaceTable table;
  discovery::BuildInterfaceTable(table, platform.addresses);
  const std::vector<platform::InterfaceAddress> names =
      platform.diagnostics.ListInterfaceAddresses();
  std::vector<WatchedInterface> interfaces;
  for (const discovery::LocalInterface& entry : discovery::UsableInterfaces(table)) {
    WatchedInterface watched{.name = "", .address = platform::IPv4ToText(entry.address)};
    for (const platform::InterfaceAddress& address : names) {
      if (address.ifIndex == entry.ifIndex) {
        watched.name = address.name;
        break;
      }
    }
    interfaces.push_back(std::move(watched));
  }
  return interfaces;
}

}  // namespace

int RunWatchCommand(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                    discovery::SearchState& state, const WallClock& wallClock) {
  const text::UiLanguage language = ChooseLanguage(options, platform.locale);
  const WatchArguments& watch = options.watch;
  DeviceWatch tracker(watch.goneAfter);
  InterfaceWatch interfaces;
  // Progress lines would mix with the events: the rounds run quietly. A
  // round's warnings are said when they differ from the round before's, so
  // that a cable left out is reported once, not every second.
  std::ostringstream roundWarnings;
  std::string previousWarnings;
  CliStreams quiet{streams.out, roundWarnings, false, nullptr};
  int searchedRounds = 0;
  bool headerWritten = watch.jsonLines;
  const auto write = [&](const WatchEvent& event, int round) {
    if (!headerWritten) {
      // Written with the first event, so that a watch that cannot search writes nothing.
      streams.out << WatchTableHeader(language) << "\n";
      headerWritten = true;
    }
    const auto time = wallClock();
    streams.out << (watch.jsonLines ? WatchEventJsonLine(event, round, time)
                                    : WatchEventTableLine(event, round, time,
                                                          LocalUtcOffsetMinutes(time), language))
                << "\n"
                << std::flush;
  };

  for (int round = 1; !watch.rounds || round <= *watch.rounds; ++round) {
    if (state.cancelRequested.load()) {
      return kExitInterrupted;
    }
    const std::uint64_t start = platform.clock.NowMilliseconds();
    roundWarnings.str("");
    const int searched = RunSearch(options, platform, quiet, state, language);
    if (roundWarnings.str() != previousWarnings) {
      previousWarnings = roundWarnings.str();
      streams.err << previousWarnings << std::flush;
    }
    // A card or cable that came or went is said before the devices it took with it.
    for (const WatchEvent& event : interfaces.TakeRound(CurrentInterfaces(platform))) {
      write(event, round);
    }
    if (searched != kExitCannotSearch) {
      ++searchedRounds;
      for (const WatchEvent& event :
           tracker.TakeRound(state.devices, searched == kExitSearchCompleted)) {
        write(event, round);
      }
    }
    if (searched == kExitInterrupted) {
      return kExitInterrupted;
    }
    if (watch.rounds && round == *watch.rounds) {
      break;
    }
    const std::uint64_t least = static_cast<std::uint64_t>(watch.everySeconds) * 1000;
    const std::uint64_t wait =
        searched == kExitCannotSearch ? std::max(least, kRetryMilliseconds) : least;
    if (!WaitUntil(platform.clock, start + wait, state)) {
      return kExitInterrupted;
    }
  }
  if (searchedRounds == 0) {
    Say(streams.err, language, "no round could search");
    return kExitCannotSearch;
  }
  return kExitSearchCompleted;
}

}  // namespace netlaro::cli
