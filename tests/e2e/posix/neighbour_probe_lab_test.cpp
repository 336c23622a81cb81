// NetlinkNeighbourProbe in the lab's pc namespace: the lab namespace's own
// addresses answer ARP, the others of the link do not.
#include <gtest/gtest.h>
#include <net/if.h>

#include <array>
#include <cstdint>
#include <string>

#include "lab.h"
#include "platform/posix/netlink_neighbour_probe.h"

namespace netlaro::e2e {
namespace {

using platform::Ipv4Address;

// Two lower-case digits a byte, the high half first, and a colon before each byte but the first:
// 0x02 and 0x99 give 02:99. sysfs prints the same form, so the result can be compared with LabMac
// as text.
std::string MacText(const std::array<std::uint8_t, 6>& mac) {
  std::string text;
  for (const std::uint8_t byte : mac) {
    static constexpr char kDigits[] = "0123456789abcdef";
    text += text.empty() ? "" : ":";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

class NeighbourProbeLab : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::size_t link : kLinks) {
      // Both tests write to the kernel's neighbour table. "nud all" takes permanent entries too,
      // which a plain flush leaves, so nothing of one test is there for the next.
      EXPECT_TRUE(RunCommand("ip neigh flush dev " + lab_.PcDevice(link) + " nud all"));
    }
  }

  // The hardware address of the lab's end of a link, as sysfs gives it.
  std::string LabMac(std::size_t link) const {
    std::string mac = CommandOutput("ip netns exec " + lab_.LabNamespace() +
                                    " cat /sys/class/net/" + lab_.LabDevice(link) + "/address");
    // cat passes on the newline that ends the sysfs value, and MacText writes none.
    while (!mac.empty() && mac.back() == '\n') {
      mac.pop_back();
    }
    return mac;
  }

  Lab lab_ = Lab::FromEnvironment().value();
  platform::posix::NetlinkNeighbourProbe probe_;
  // Must stay below lab_: members are initialised in order of declaration, and the device name
  // comes from it.
  const std::uint32_t p0Index_ = if_nametoindex(lab_.PcDevice(0).c_str());
  const std::uint32_t p1Index_ = if_nametoindex(lab_.PcDevice(1).c_str());
};

TEST_F(NeighbourProbeLab, ALiveHostAnswersWithItsMacAndAFreeAddressWithNothing) {
  // An old answer with another MAC must not be trusted: the kernel asks again.
  ASSERT_TRUE(RunCommand("ip neigh replace 10.77.0.2 lladdr 02:00:00:00:00:99 dev " +
                         lab_.PcDevice(0) + " nud stale"));
  const platform::ProbeTarget targets[] = {
      {p0Index_, kPcAddress[0], kLabAddress[0]},
      {p0Index_, kPcAddress[0], Ipv4Address::FromOctets(10, 77, 0, 99)},
      {p1Index_, kPcAddress[1], kLabAddress[1]},
      {0, kPcAddress[0], kLabAddress[0]},  // no interface: not asked
  };
  // Answers are expected one for each target and in the same order, so the indexes below are those
  // of the rows above.
  const std::vector<platform::ProbeAnswer> answers = probe_.Probe(targets, 1000);
  ASSERT_EQ(4u, answers.size());
  EXPECT_TRUE(answers[0].probed);
  ASSERT_TRUE(answers[0].mac.has_value());
  // Would be 02:00:00:00:00:99 if the stale entry were taken for the answer.
  EXPECT_EQ(LabMac(0), MacText(*answers[0].mac));
  EXPECT_TRUE(answers[1].probed);
  // Asked without an answer: probed is true and mac empty. The last target differs, where probed
  // itself is false.
  EXPECT_FALSE(answers[1].mac.has_value());
  ASSERT_TRUE(answers[2].mac.has_value());
  EXPECT_EQ(LabMac(1), MacText(*answers[2].mac));
  EXPECT_FALSE(answers[3].probed);
}

TEST_F(NeighbourProbeLab, APermanentEntryStandsForItsAddress) {
  ASSERT_TRUE(RunCommand("ip neigh replace 10.77.0.77 lladdr 02:00:00:00:00:77 dev " +
                         lab_.PcDevice(0) + " nud permanent"));
  const platform::ProbeTarget target{p0Index_, kPcAddress[0],
                                     Ipv4Address::FromOctets(10, 77, 0, 77)};
  const std::vector<platform::ProbeAnswer> answers = probe_.Probe({&target, 1}, 200);
  ASSERT_EQ(1u, answers.size());
  ASSERT_TRUE(answers[0].mac.has_value());
  EXPECT_EQ("02:00:00:00:00:77", MacText(*answers[0].mac));
}

}  // namespace
}  // namespace netlaro::e2e
