#include "discovery/interface_table.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "discovery/mac_text.h"
#include "platform/ipv4_address.h"

namespace netlaro::discovery {
namespace {

constexpr std::uint16_t kUnusableAddressFlags =
    platform::kAddressDisconnected | platform::kAddressDeleted | platform::kAddressTransient;

// 127.x (loopback) and 255.x: the low seven bits of the first octet all set.
bool IsLoopbackOrBroadcastNet(platform::Ipv4Address address) {
  return (address.FirstOctet() & 0x7Fu) == 0x7Fu;
}

}  // namespace

void BuildInterfaceTable(InterfaceTable& table, platform::AddressTable& system) {
  table.count = 0;
  for (LocalInterface& entry : table.entries) {
    entry.ifIndex = 0;
    entry.address = {};
  }
  const std::optional<std::vector<platform::AddressRow>> rows = system.ReadAddressRows();
  if (!rows) {
    return;
  }
  for (const platform::AddressRow& row : *rows) {
    if (table.count == kMaxInterfaces) {
      break;
    }
    if ((row.type & kUnusableAddressFlags) != 0 || row.address.IsZero() ||
        IsLoopbackOrBroadcastNet(row.address)) {
      continue;
    }
    // Only the entry added last is compared: an interface whose addresses are
    // listed apart gets one entry per run of rows.
    if (table.count > 0 && UsableInterfaces(table).back().ifIndex == row.ifIndex) {
      continue;
    }
    ++table.count;
    LocalInterface& entry = UsableInterfaces(table).back();
    entry.ifIndex = row.ifIndex;
    entry.address = row.address;
  }
}

void FlushInterfaceArpCaches(const InterfaceTable& table, platform::ArpTable& arp) {
  for (const LocalInterface& entry : UsableInterfaces(table)) {
    arp.FlushInterface(entry.ifIndex);
  }
}

void PinDeviceArpEntry(const InterfaceTable& table, platform::ArpTable& arp,
                       std::string_view ipText, std::string_view macText) {
  const platform::Ipv4Address address = platform::InetAddr(ipText);
  const std::string macTerminated(macText);
  std::array<std::uint8_t, 8> parsed{};
  ParseMacText(macTerminated.c_str(), parsed);
  std::array<std::uint8_t, 6> mac{};
  std::copy_n(parsed.begin(), mac.size(), mac.begin());

  for (const LocalInterface& entry : UsableInterfaces(table)) {
    arp.FlushInterface(entry.ifIndex);
    // An unreadable text reads as 255.255.255.255; a static entry for that
    // would send every broadcast of the link to this one device.
    if (address != platform::kInaddrNone) {
      arp.AddStaticEntry(entry.ifIndex, address, mac);
    }
  }
}

}  // namespace netlaro::discovery
