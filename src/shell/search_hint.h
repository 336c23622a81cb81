#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "discovery/search_run.h"
#include "platform/ipv4_address.h"
#include "text/messages.h"

namespace netlaro::shell {

// What an ended search tells about why devices may be missing.
struct SearchHintFacts {
  int interfaces = 0;  // usable IPv4 interfaces the search used
  int devicesListed = 0;
  // An endpoint could not take port 80: another program holds it.
  bool port80Taken = false;
  // That program's file name, where the system says.
  std::optional<std::string> port80Holder{};
  // The firewall's Public profile is active and on, where the system says.
  bool publicFirewallOn = false;
  // Interfaces that sent requests and heard nothing.
  std::vector<platform::Ipv4Address> silentInterfaces{};
};

// The facts the search itself recorded: its interfaces, their endpoints'
// set-up and what each sent and received. Read it only where the search's
// state may be read (its end, on the window thread).
[[nodiscard]] SearchHintFacts FactsOfSearch(const discovery::SearchState& state);

// The most useful hint of the facts, one sentence in `language`: no usable
// interface, port 80 taken, the Public firewall profile or no replies at all
// when nothing was found, or the interfaces that heard nothing while others
// did. Empty when all is well.
[[nodiscard]] std::string SearchHint(const SearchHintFacts& facts, text::UiLanguage language);

}  // namespace netlaro::shell
