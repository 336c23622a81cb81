#pragma once

#include <string_view>

#include "discovery/interface_table.h"
#include "platform/address_table.h"
#include "platform/ipv4_address.h"

namespace netlaro::settings {

// A static ARP entry for a device's address on every interface of the table,
// for as long as the object lives: written (after each interface's cache is
// emptied) when made, removed again when it goes. Only the entries it wrote are
// removed. Refers to `interfaces` and `arp`, which must outlive it.
class PinnedArpEntry {
 public:
  PinnedArpEntry(const discovery::InterfaceTable& interfaces, platform::ArpTable& arp,
                 std::string_view ipText, std::string_view macText);
  ~PinnedArpEntry();
  PinnedArpEntry(const PinnedArpEntry&) = delete;
  PinnedArpEntry& operator=(const PinnedArpEntry&) = delete;

 private:
  const discovery::InterfaceTable& interfaces_;
  platform::ArpTable& arp_;
  platform::Ipv4Address address_;  // platform::kInaddrNone when nothing was written
};

}  // namespace netlaro::settings
