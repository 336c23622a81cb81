/*
 * Runs MarkDevices over a table of small device lists and compares the codes it gives to each
 * device. The marks come from holding a device's address against the other devices, this PC's
 * addresses and the networks of the interface that heard it. The marks are turned into code texts
 * before the comparison, so a failure prints words.
 */
#include "devicelist/device_marks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ipv4_address.h"

namespace netlaro::devicelist {
namespace {

Ipv4Network Net(std::string_view address, int prefixLength) {
  return Ipv4Network{platform::ParseDottedIpv4(address).value(), prefixLength};
}

platform::Ipv4Address Addr(std::string_view address) {
  return platform::ParseDottedIpv4(address).value();
}

struct MarkCase {
  const char* what;
  std::vector<MarkInput> devices;
  std::vector<platform::Ipv4Address> hostAddresses;
  // Runs parallel to devices, with an empty list for a device without marks. The order within a
  // list counts too: conflict, host, off-subnet.
  std::vector<std::vector<std::string>> expected;  // codes per device
};

const std::vector<Ipv4Network> kLab24 = {Net("10.77.0.1", 24)};

TEST(DeviceMarksTest, MarksFollowFromAddressesMacsAndNetworks) {
  const std::vector<MarkCase> cases = {
      {"a device on the interface's network has no marks",
       {{"10.77.0.20", "00:1B:2C:00:00:01", kLab24}},
       {Addr("10.77.0.1")},
       {{}}},
      {"the same MAC and address heard on two interfaces is one device, not a conflict",
       {{"10.77.0.20", "00:1B:2C:00:00:01", kLab24},
        {"10.77.0.20", "00:1B:2C:00:00:01", {Net("10.78.0.1", 24)}}},
       {Addr("10.77.0.1"), Addr("10.78.0.1")},
       {{}, {"off-subnet"}}},
      {"two MACs on one address are both in conflict; a third device is not",
       {{"10.77.0.20", "00:1B:2C:00:00:01", kLab24},
        {"10.77.0.20", "00:1B:2C:00:00:02", kLab24},
        {"10.77.0.21", "00:1B:2C:00:00:03", kLab24}},
       {},
       {{"ip-conflict"}, {"ip-conflict"}, {}}},
      {"MAC texts that differ only in letter case count as two devices",
       {{"10.77.0.20", "00:1b:2c:00:00:01", kLab24}, {"10.77.0.20", "00:1B:2C:00:00:01", kLab24}},
       {},
       {{"ip-conflict"}, {"ip-conflict"}}},
      {"an address of this PC, on any interface",
       {{"10.78.0.1", "00:1B:2C:00:00:01", {Net("10.78.0.1", 24)}}},
       {Addr("10.77.0.1"), Addr("10.78.0.1")},
       {{"host-ip"}}},
      {"/31: both addresses are on the link, the next is not",
       {{"10.77.0.1", "00:1B:2C:00:00:01", {Net("10.77.0.0", 31)}},
        {"10.77.0.2", "00:1B:2C:00:00:02", {Net("10.77.0.0", 31)}}},
       {Addr("10.77.0.0")},
       {{}, {"off-subnet"}}},
      {"/32: every other address is off the interface's network",
       {{"10.77.0.5", "00:1B:2C:00:00:01", {Net("10.77.0.1", 32)}}},
       {Addr("10.77.0.1")},
       {{"off-subnet"}}},
      {"a factory link-local address is off a /24 network, and on a 169.254/16 one",
       {{"169.254.10.20", "00:1B:2C:00:00:01", kLab24},
        {"169.254.10.21", "00:1B:2C:00:00:02", {Net("10.77.0.1", 24), Net("169.254.0.1", 16)}}},
       {},
       {{"off-subnet"}, {}}},
      {"without the reply's interface no off-subnet mark is given",
       {{"192.168.0.10", "00:1B:2C:00:00:01", {}}},
       {},
       {{}}},
      {"a /0 network holds every address", {{"1.2.3.4", "A", {Net("10.0.0.1", 0)}}}, {}, {{}}},
      {"an address that is no dotted quad gets invalid-ip alone, and no conflict",
       {{"10.77.0", "00:1B:2C:00:00:01", kLab24},
        {"10.77.0", "00:1B:2C:00:00:02", kLab24},
        {"10.77.0.256", "00:1B:2C:00:00:03", kLab24},
        {" 10.77.0.9", "00:1B:2C:00:00:04", kLab24}},
       {},
       {{"invalid-ip"}, {"invalid-ip"}, {"invalid-ip"}, {"invalid-ip"}}},
      {"a conflict with this PC's own address gives every mark that applies",
       {{"10.77.0.1", "00:1B:2C:00:00:01", {Net("10.78.0.1", 24)}},
        {"10.77.0.1", "00:1B:2C:00:00:02", kLab24}},
       {Addr("10.77.0.1")},
       {{"ip-conflict", "host-ip", "off-subnet"}, {"ip-conflict", "host-ip"}}},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto marks = MarkDevices(c.devices, c.hostAddresses);
    std::vector<std::vector<std::string>> codes;
    for (const auto& deviceMarks : marks) {
      // Added before the inner loop, so a device without marks still gets its empty list and later
      // devices keep their places. The reference is good until the next emplace_back on codes,
      // which may move the lists.
      std::vector<std::string>& deviceCodes = codes.emplace_back();
      for (const DeviceMark mark : deviceMarks) {
        deviceCodes.emplace_back(MarkCode(mark));
      }
    }
    EXPECT_EQ(c.expected, codes);
  }
}

}  // namespace
}  // namespace netlaro::devicelist
