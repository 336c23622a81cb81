#include "discovery/interface_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fakes/fake_address_table.h"
#include "fakes/fake_arp_table.h"
#include "fakes/fake_udp_socket.h"
#include "platform/ipv4_address.h"

namespace netlaro::discovery {
namespace {

using netlaro::testing::FakeArpTable;
using platform::AddressRow;
using platform::Ipv4Address;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The (ifIndex, address) pairs of the valid entries, in table order.
std::vector<std::pair<std::uint32_t, Ipv4Address>> Entries(const InterfaceTable& table) {
  std::vector<std::pair<std::uint32_t, Ipv4Address>> entries;
  for (int i = 0; i < table.count; ++i) {
    entries.emplace_back(table.entries[static_cast<std::size_t>(i)].ifIndex,
                         table.entries[static_cast<std::size_t>(i)].address);
  }
  return entries;
}

InterfaceTable BuiltFrom(std::vector<AddressRow> rows) {
  netlaro::testing::FakeAddressTable system;
  // Assigned rows make the read succeed; a test that needs a failing read resets them instead.
  system.rows = std::move(rows);
  InterfaceTable table;
  BuildInterfaceTable(table, system);
  return table;
}

const Ipv4Address kFirst = Ipv4Address::FromOctets(10, 77, 0, 1);
const Ipv4Address kSecond = Ipv4Address::FromOctets(10, 78, 0, 1);
const Ipv4Address kThird = Ipv4Address::FromOctets(192, 168, 3, 7);

TEST(BuildInterfaceTable, KeepsUsableAddressesInTheSystemsOrder) {
  const InterfaceTable table = BuiltFrom({
      {1, Ipv4Address::FromOctets(127, 0, 0, 1), 0x0001},  // loopback
      {7, kSecond, 0x0001},                                // usable
      {3, {}, 0x0001},                                     // 0.0.0.0
      {4, kThird, platform::kAddressDisconnected},         // disconnected
      {5, kFirst, 0x0001},                                 // usable
  });
  EXPECT_THAT(Entries(table), ElementsAre(std::pair{7u, kSecond}, std::pair{5u, kFirst}));
}

TEST(BuildInterfaceTable, SkipsRowsByFlagAndFirstOctet) {
  const struct {
    const char* name;
    AddressRow row;
    bool kept;
  } cases[] = {
      {"primary and dynamic flags", {2, kFirst, 0x0001 | 0x0004}, true},
      {"disconnected", {2, kFirst, platform::kAddressDisconnected}, false},
      {"deleted", {2, kFirst, platform::kAddressDeleted}, false},
      {"transient", {2, kFirst, platform::kAddressTransient}, false},
      {"0.0.0.0", {2, {}, 0}, false},
      {"127.x", {2, Ipv4Address::FromOctets(127, 1, 2, 3), 0}, false},
      {"255.x", {2, Ipv4Address::FromOctets(255, 0, 0, 1), 0}, false},
      {"126.x", {2, Ipv4Address::FromOctets(126, 255, 255, 255), 0}, true},
      {"128.x", {2, Ipv4Address::FromOctets(128, 0, 0, 1), 0}, true},
      {"254.x", {2, Ipv4Address::FromOctets(254, 0, 0, 1), 0}, true},
      {"x.x.x.0", {2, Ipv4Address::FromOctets(10, 0, 0, 0), 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.kept ? 1 : 0, BuiltFrom({c.row}).count);
  }
}

TEST(BuildInterfaceTable, ComparesOnlyWithTheEntryAddedLast) {
  // Consecutive rows of one interface: the first row makes its entry.
  EXPECT_THAT(Entries(BuiltFrom({{4, kFirst, 0}, {4, kSecond, 0}})),
              ElementsAre(std::pair{4u, kFirst}));
  // The same rows with another interface between them: one entry per row.
  EXPECT_THAT(Entries(BuiltFrom({{4, kFirst, 0}, {6, kThird, 0}, {4, kSecond, 0}})),
              ElementsAre(std::pair{4u, kFirst}, std::pair{6u, kThird}, std::pair{4u, kSecond}));
  // A skipped row in between does not separate them.
  EXPECT_THAT(Entries(BuiltFrom({{4, kFirst, 0}, {6, {}, 0}, {4, kSecond, 0}})),
              ElementsAre(std::pair{4u, kFirst}));
}

TEST(BuildInterfaceTable, TakesAtMostTenEntries) {
  std::vector<AddressRow> rows;
  for (std::uint8_t i = 1; i <= 11; ++i) {
    rows.push_back({i, Ipv4Address::FromOctets(10, 77, i, 1), 0});
  }
  const InterfaceTable table = BuiltFrom(rows);
  ASSERT_EQ(10, table.count);
  EXPECT_EQ(10u, table.entries[9].ifIndex);
  EXPECT_EQ(Ipv4Address::FromOctets(10, 77, 10, 1), table.entries[9].address);
}

TEST(BuildInterfaceTable, AFailedReadLeavesTheTableEmpty) {
  netlaro::testing::FakeAddressTable system;
  system.rows = std::vector<AddressRow>{{4, kFirst, 0}, {6, kSecond, 0}};
  InterfaceTable table;
  BuildInterfaceTable(table, system);
  ASSERT_EQ(2, table.count);

  system.rows.reset();
  BuildInterfaceTable(table, system);
  EXPECT_EQ(0, table.count);
  for (const LocalInterface& entry : table.entries) {
    EXPECT_EQ(0u, entry.ifIndex);
    EXPECT_EQ(Ipv4Address(), entry.address);
  }
}

TEST(BuildInterfaceTable, LeavesTheEndpointsAlone) {
  netlaro::testing::FakeUdpSocketFactory sockets;
  netlaro::testing::FakeAddressTable system;
  system.rows = std::vector<AddressRow>{{4, kFirst, 0}};
  InterfaceTable table;
  // Slot 0 is filled by the build and slot 3 is not; the sockets in both must survive it.
  table.entries[0].endpoint.udpSocket = sockets.CreateUdpSocket();
  table.entries[3].endpoint.udpSocket = sockets.CreateUdpSocket();
  BuildInterfaceTable(table, system);
  EXPECT_NE(nullptr, table.entries[0].endpoint.udpSocket);
  EXPECT_NE(nullptr, table.entries[3].endpoint.udpSocket);
  // A non-null pointer does not show that the socket is still open; the log of the first one
  // created, in slot 0, does.
  EXPECT_FALSE(sockets.logs[0]->closed);
}

InterfaceTable TwoInterfaces() {
  return BuiltFrom({{4, kFirst, 0}, {9, kSecond, 0}});
}

TEST(FlushInterfaceArpCaches, FlushesEveryInterfaceInTableOrder) {
  FakeArpTable arp;
  FlushInterfaceArpCaches(TwoInterfaces(), arp);
  EXPECT_THAT(arp.operations, ElementsAre(FakeArpTable::Flush(4), FakeArpTable::Flush(9)));
}

TEST(PinDeviceArpEntry, FlushesThenAddsOnEveryInterface) {
  FakeArpTable arp;
  PinDeviceArpEntry(TwoInterfaces(), arp, "10.77.0.20", "00-11-22-aa-BB-cc");
  const Ipv4Address device = Ipv4Address::FromOctets(10, 77, 0, 20);
  const std::array<std::uint8_t, 6> mac{0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC};
  EXPECT_THAT(arp.operations,
              ElementsAre(FakeArpTable::Flush(4), FakeArpTable::AddStatic(4, device, mac),
                          FakeArpTable::Flush(9), FakeArpTable::AddStatic(9, device, mac)));
}

TEST(PinDeviceArpEntry, ReadsTheTextsWithoutNeedingATerminatingZero) {
  FakeArpTable arp;
  const std::string_view texts = "10.77.0.2000:11:22:33:44:5566";
  PinDeviceArpEntry(BuiltFrom({{4, kFirst, 0}}), arp, texts.substr(0, 10), texts.substr(10, 17));
  EXPECT_THAT(arp.operations,
              ElementsAre(FakeArpTable::Flush(4),
                          FakeArpTable::AddStatic(4, Ipv4Address::FromOctets(10, 77, 0, 20),
                                                  {0x00, 0x11, 0x22, 0x33, 0x44, 0x55})));
}

TEST(PinDeviceArpEntry, WithoutInterfacesDoesNothing) {
  FakeArpTable arp;
  // A default table has count 0, so there is not even a flush.
  PinDeviceArpEntry(InterfaceTable{}, arp, "10.77.0.20", "00:11:22:33:44:55");
  EXPECT_THAT(arp.operations, IsEmpty());
}

TEST(PinDeviceArpEntry, AnUnreadableAddressGetsNoStaticEntry) {
  // A static entry for 255.255.255.255 would send the link's broadcasts to one device.
  for (const char* ip : {"not an address", "", "255.255.255.255", "10.77.0.256"}) {
    SCOPED_TRACE(ip);
    FakeArpTable arp;
    PinDeviceArpEntry(TwoInterfaces(), arp, ip, "00:11:22:33:44:55");
    // The flushes still take place on both interfaces; just the static entries are left out.
    EXPECT_THAT(arp.operations, ElementsAre(FakeArpTable::Flush(4), FakeArpTable::Flush(9)));
  }
}

}  // namespace
}  // namespace netlaro::discovery
