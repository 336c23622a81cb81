#pragma once

#include <istream>
#include <ostream>

#include "cli/options/cli_options.h"
#include "discovery/search_run.h"
#include "platform/address_table.h"
#include "platform/clock.h"
#include "platform/neighbour_probe.h"
#include "platform/network_diagnostics.h"
#include "platform/settings_file.h"
#include "platform/udp_socket.h"
#include "platform/user_locale.h"

namespace netlaro::cli {

// The operating-system services the command line uses. Its searches'
// diagnostic sink is chosen per command (--verbose): each search is handed
// these services with its own.
struct CliPlatform {
  platform::UdpSocketFactory& sockets;
  platform::AddressTable& addresses;
  platform::ArpTable& arp;
  platform::SettingsFile& settingsFile;
  platform::ProgramFile& programFile;
  platform::Clock& clock;
  platform::UserLocale& locale;
  platform::NetworkDiagnostics& diagnostics;
  platform::NeighbourProbe& neighbours;  // whether another host answers at an address
};

struct CliStreams {
  std::ostream& out;   // the command's result, and nothing else
  std::ostream& err;   // errors, warnings, progress, diagnostics
  bool errIsTerminal;  // progress and status only go to a terminal
  // The user's answers to a yes/no question: only when standard input is a
  // terminal, else null (and nothing is asked).
  std::istream* answers = nullptr;
};

inline constexpr int kExitSearchCompleted = 0;
inline constexpr int kExitCannotSearch = 1;
inline constexpr int kExitWrongArguments = 2;
inline constexpr int kExitInterrupted = 130;

// The language of the texts: --lang, else the user's.
[[nodiscard]] text::UiLanguage ChooseLanguage(const CliOptions& options,
                                              platform::UserLocale& locale);

// The search alone, as the window runs it (tool.ini first, then the flags,
// with the same bounds), leaving the devices and interfaces in `state`.
// Answers kExitSearchCompleted, kExitCannotSearch (said why on err) or
// kExitInterrupted (the search was cancelled).
[[nodiscard]] int RunSearch(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                            discovery::SearchState& state, text::UiLanguage language);

// Sorts the devices as --sort asks; without it leaves them in the order found.
void SortAsAsked(const CliOptions& options, discovery::DeviceTable& devices);

// Runs one search as the window does (tool.ini first, then the flags, with the
// same bounds) and prints the device table once, at the end. `state` belongs
// to the caller so that an interrupt can cancel the search through it.
[[nodiscard]] int RunSearchCommand(const CliOptions& options, CliPlatform& platform,
                                   CliStreams& streams, discovery::SearchState& state);

}  // namespace netlaro::cli
