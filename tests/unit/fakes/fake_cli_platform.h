#pragma once

#include <optional>
#include <string>

#include "cli/search/search_command.h"
#include "fakes/fake_address_table.h"
#include "fakes/fake_arp_table.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_neighbour_probe.h"
#include "fakes/fake_network_diagnostics.h"
#include "fakes/fake_settings_file.h"
#include "fakes/fake_udp_socket.h"
#include "platform/user_locale.h"

namespace netlaro::testing {

// A command line's platform made of fakes. Waits for replies pass on the fake
// clock, not in real time: a test that replaces `sockets` sets its clock again.
struct FakeCliPlatform {
  class EnglishLocale final : public platform::UserLocale {
   public:
    std::optional<std::string> EnglishLanguageName() override { return "English"; }
  };

  FakeCliPlatform() { sockets.clock = &clock; }
  FakeCliPlatform(const FakeCliPlatform&) = delete;
  FakeCliPlatform& operator=(const FakeCliPlatform&) = delete;

  FakeUdpSocketFactory sockets;
  FakeAddressTable addresses;
  FakeArpTable arp;
  FakeSettingsFile settingsFile;
  FakeProgramFile programFile{"/opt/netlaro/netlaro-cli"};
  FakeClock clock;
  EnglishLocale locale;
  FakeNetworkDiagnostics diagnostics;
  FakeNeighbourProbe neighbours;
  cli::CliPlatform platform{sockets, addresses, arp,         settingsFile, programFile,
                            clock,   locale,    diagnostics, neighbours};
};

}  // namespace netlaro::testing
