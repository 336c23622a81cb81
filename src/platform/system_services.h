#pragma once

#include "platform/address_table.h"
#include "platform/clock.h"
#include "platform/settings_file.h"
#include "platform/udp_socket.h"

namespace netlaro::platform {

// The operating-system services that the window and the command line both
// hand to a search and to the Setting command. Each front end extends it with
// what only it uses.
struct SystemServices {
  UdpSocketFactory& sockets;
  AddressTable& addresses;
  ArpTable& arp;
  SettingsFile& settingsFile;
  ProgramFile& programFile;
  Clock& clock;
};

}  // namespace netlaro::platform
