#include "generated_devices.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "platform/ipv4_address.h"
#include "prefix_mask.h"

namespace netlaro::devsim {
namespace {

using platform::Ipv4Address;

TEST(DevsimGeneratedDevices, SpreadsRoundRobinWithDistinctListableIdentities) {
  // The second link's own address lies where a device address would go.
  const std::vector<LinkInfo> links = {{"lab-l0", Ipv4Address::FromOctets(10, 77, 0, 2), 24},
                                       {"lab-l1", Ipv4Address::FromOctets(10, 78, 1, 1), 16}};
  const auto devices = GenerateDevices(kMostGeneratedDevices + 5, links);
  ASSERT_EQ(kMostGeneratedDevices, devices.size());

  EXPECT_EQ("CX-100", devices[0].model);
  EXPECT_EQ("ZD-KR270", devices[1].model);
  EXPECT_EQ("CAM001", devices[0].deviceName);
  EXPECT_EQ("00-1B-2C-00-00-01", devices[0].mac);
  EXPECT_EQ("10.77.1.1", devices[0].ip);
  EXPECT_EQ("10.78.1.2", devices[1].ip);  // 10.78.1.1 is the link's own
  EXPECT_EQ("10.77.1.2", devices[2].ip);
  EXPECT_EQ("On", devices[3].dhcp);
  EXPECT_EQ("CAM4096", devices.back().deviceName);
  EXPECT_EQ("00-1B-2C-00-10-00", devices.back().mac);

  std::set<std::string> macs;
  std::set<std::string> ips;
  for (std::size_t index = 0; index < devices.size(); ++index) {
    const SimulatedDevice& device = devices[index];
    SCOPED_TRACE(device.deviceName);
    EXPECT_EQ(std::nullopt, DeviceTextProblem(device));
    EXPECT_EQ(links[index % 2].name, device.link);
    EXPECT_TRUE(macs.insert(device.mac).second);
    EXPECT_TRUE(ips.insert(device.ip).second);
    const std::optional<Ipv4Address> parsed = platform::ParseDottedIpv4(device.ip);
    ASSERT_TRUE(parsed);
    const std::uint32_t address = parsed->HostOrder();
    EXPECT_EQ(links[index % 2].address.HostOrder() & 0xFFFF0000u, address & 0xFFFF0000u);
    EXPECT_NE(0u, address & 0xFFu);
    EXPECT_NE(255u, address & 0xFFu);
    EXPECT_NE(links[0].address, *parsed);
    EXPECT_NE(links[1].address, *parsed);
  }
  EXPECT_TRUE(GenerateDevices(3, {}).empty());
}

TEST(DevsimGeneratedDevices, KeepsOutOfTheSubnetsOfALabWithTenLinks) {
  // Links 2 to 9 of a ten-link lab share 10.77.0.0/16 with link 0.
  std::vector<LinkInfo> links = {{"l0", Ipv4Address::FromOctets(10, 77, 0, 2), 24},
                                 {"l1", Ipv4Address::FromOctets(10, 78, 0, 2), 24}};
  for (std::uint8_t i = 2; i < 10; ++i) {
    links.push_back({"l" + std::to_string(i), Ipv4Address::FromOctets(10, 77, i, 2), 24});
  }
  const auto devices = GenerateDevices(kMostGeneratedDevices, links);
  ASSERT_EQ(kMostGeneratedDevices, devices.size());
  std::set<std::string> ips;
  for (const SimulatedDevice& device : devices) {
    const std::uint32_t address = platform::TextToIPv4(device.ip).HostOrder();
    EXPECT_TRUE(ips.insert(device.ip).second) << device.ip;
    for (const LinkInfo& link : links) {
      EXPECT_NE(link.address.HostOrder() & 0xFFFFFF00u, address & 0xFFFFFF00u)
          << device.ip << " " << link.name;
    }
  }
  EXPECT_EQ("10.77.1.1", devices[0].ip);
  EXPECT_EQ("10.77.1.2", devices[2].ip);  // l2's first device follows l0's in the shared /16
}

TEST(DevsimPrefixMask, OnesFromTheTopByte) {
  EXPECT_EQ(0xFFFFFF00u, PrefixMask(24));
  EXPECT_EQ(0u, PrefixMask(0));
  EXPECT_EQ(0xFFFFFFFFu, PrefixMask(32));
}

}  // namespace
}  // namespace netlaro::devsim
