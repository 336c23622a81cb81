// NetlinkArpTable in the lab's pc namespace, checked with `ip neigh`.
#include <gtest/gtest.h>
#include <net/if.h>

#include <array>
#include <cstdint>
#include <string>

#include "lab.h"
#include "platform/posix/netlink_arp_table.h"

namespace netlaro::e2e {
namespace {

using platform::Ipv4Address;

// Tests prepare neighbour entries with ip, let the table object act, and read the outcome back
// with ip, so the kernel's state is what gets compared.
class NetlinkArpTableLab : public ::testing::Test {
 protected:
  // The entry for address on the device as `ip neigh` shows it, or "".
  static std::string Entry(const std::string& device, const std::string& address) {
    std::string line = CommandOutput("ip -4 neigh show dev " + device + " to " + address);
    // The trailing blanks and newline go, so that the tests can compare the whole line exactly.
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) {
      line.pop_back();
    }
    return line;
  }

  // The replace command creates the entry or overwrites one already there. A failing ASSERT leaves
  // only this helper; the calling test goes on.
  static void AddEntry(const std::string& device, const std::string& address,
                       const std::string& mac, const std::string& state) {
    const std::string command =
        "ip neigh replace " + address + " lladdr " + mac + " dev " + device + " nud " + state;
    ASSERT_TRUE(RunCommand(command)) << command;
  }

  // Runs after a failed test too. "nud all" is needed because a plain flush passes over permanent
  // entries, which would then leak into the next test.
  void TearDown() override {
    for (const std::size_t link : kLinks) {
      EXPECT_TRUE(RunCommand("ip neigh flush dev " + lab_.PcDevice(link) + " nud all"));
    }
  }

  // Declaration order matters here: the device names are built from lab_, and the index from p0_.
  Lab lab_ = Lab::FromEnvironment().value();
  platform::posix::NetlinkArpTable table_;
  const std::string p0_ = lab_.PcDevice(0);
  const std::string p1_ = lab_.PcDevice(1);
  const std::uint32_t p0Index_ = if_nametoindex(p0_.c_str());
};

TEST_F(NetlinkArpTableLab, StaticEntryIsPermanentAndReplacesAnOlderOne) {
  const std::array<std::uint8_t, 6> mac = {0x02, 0x00, 0x5e, 0x10, 0x20, 0x3b};
  const struct {
    const char* address;
    const char* older;  // nud state of an entry there before, or none
  } cases[] = {{"10.77.0.50", nullptr},
               {"10.77.0.51", "stale"},
               {"10.77.0.52", "reachable"},
               {"10.77.0.53", "permanent"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    if (c.older != nullptr) {
      AddEntry(p0_, c.address, "02:00:00:00:00:01", c.older);
    }
    const std::uint8_t last =
        static_cast<std::uint8_t>(std::stoi(std::string(c.address).substr(8)));
    table_.AddStaticEntry(p0Index_, Ipv4Address::FromOctets(10, 77, 0, last), mac);
    EXPECT_EQ(std::string(c.address) + " lladdr 02:00:5e:10:20:3b PERMANENT",
              Entry(p0_, c.address));
  }
}

TEST_F(NetlinkArpTableLab, FlushEmptiesOneInterfaceButKeepsPermanentEntries) {
  AddEntry(p0_, "10.77.0.60", "02:00:00:00:00:60", "stale");
  AddEntry(p0_, "10.77.0.61", "02:00:00:00:00:61", "reachable");
  AddEntry(p0_, "10.77.0.62", "02:00:00:00:00:62", "permanent");
  // This one is on the other link, to show that the flush stays on one interface.
  AddEntry(p1_, "10.78.0.60", "02:00:00:00:01:60", "stale");

  table_.FlushInterface(p0Index_);

  EXPECT_EQ("", Entry(p0_, "10.77.0.60"));
  EXPECT_EQ("", Entry(p0_, "10.77.0.61"));
  EXPECT_EQ("10.77.0.62 lladdr 02:00:00:00:00:62 PERMANENT", Entry(p0_, "10.77.0.62"));
  EXPECT_EQ("10.78.0.60 lladdr 02:00:00:00:01:60 STALE", Entry(p1_, "10.78.0.60"));
}

TEST_F(NetlinkArpTableLab, FailuresChangeNothingAndAreSwallowed) {
  const std::array<std::uint8_t, 6> mac = {0x02, 0, 0, 0, 0, 0x70};
  const std::uint32_t noSuchInterface = 999999;
  for (const std::uint32_t ifIndex : {0U, noSuchInterface, 0xFFFFFFFFU}) {
    SCOPED_TRACE(ifIndex);
    table_.AddStaticEntry(ifIndex, Ipv4Address::FromOctets(10, 77, 0, 70), mac);
    table_.FlushInterface(ifIndex);
  }
  EXPECT_EQ("", CommandOutput("ip -4 neigh show to 10.77.0.70"));
}

}  // namespace
}  // namespace netlaro::e2e
