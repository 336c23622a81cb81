#include "settings/pinned_arp_entry.h"

#include "discovery/interface_table.h"
#include "platform/ipv4_address.h"

namespace netlaro::settings {

PinnedArpEntry::PinnedArpEntry(const discovery::InterfaceTable& interfaces, platform::ArpTable& arp,
                               std::string_view ipText, std::string_view macText)
    : interfaces_(interfaces), arp_(arp), address_(platform::InetAddr(ipText)) {
  discovery::PinDeviceArpEntry(interfaces, arp, ipText, macText);
}

PinnedArpEntry::~PinnedArpEntry() {
  // The pin writes nothing for an unreadable address, so there is nothing to take back.
  if (address_ == platform::kInaddrNone) {
    return;
  }
  // A permanent entry for the old address, left behind, would later send that
  // address to this device even after another device took it.
  for (const discovery::LocalInterface& entry : discovery::UsableInterfaces(interfaces_)) {
    arp_.RemoveEntry(entry.ifIndex, address_);
  }
}

}  // namespace netlaro::settings
