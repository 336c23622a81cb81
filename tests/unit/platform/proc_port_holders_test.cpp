#include "platform/posix/proc_port_holders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ipv4_address.h"

namespace netlaro::platform::posix {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;

TEST(ProcPortHoldersTest, ReadsTheSocketsOnAPortFromTheTable) {
  // As the kernel prints it (on a little-endian machine, as every one we build for).
  const char* table =
      "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
      "timeout inode ref pointer drops\n"
      // 10.78.0.1:80, held.
      "  123: 01004E0A:0050 00000000:0000 07 00000000:00000000 00:00000000 00000000     0"
      "        0 31337 2 0000000000000000 0\n"
      // 0.0.0.0:80, held too.
      " 1234: 00000000:0050 00000000:0000 07 00000000:00000000 00:00000000 00000000  1000"
      "        0 42 2 0000000000000000 0\n"
      // Port 0x5000, not 80: the port is read in host order.
      "  124: 01004E0A:5000 00000000:0000 07 00000000:00000000 00:00000000 00000000     0"
      "        0 7 2 0000000000000000 0\n"
      // Cut short, or with a word that is no number: skipped.
      "  125: 01004E0A:0050 00000000:0000 07\n"
      "  126: 0100XE0A:0050 00000000:0000 07 00000000:00000000 00:00000000 00000000     0"
      "        0 8 2 0000000000000000 0\n"
      "\n";
  const platform::Ipv4Address expected = platform::Ipv4Address::FromOctets(10, 78, 0, 1);
  EXPECT_THAT(UdpSocketsOnPort(table, 80),
              ElementsAre(FieldsAre(expected, 31337u), FieldsAre(platform::Ipv4Address(), 42u)));
  EXPECT_THAT(UdpSocketsOnPort(table, 81), IsEmpty());
  EXPECT_THAT(UdpSocketsOnPort("", 80), IsEmpty());
}

TEST(ProcPortHoldersTest, ReadsTheInodeOfASocketLink) {
  const std::pair<const char*, std::uint64_t> cases[] = {
      {"socket:[31337]", 31337},  // a socket
      {"pipe:[31337]", 0},        // not a socket
      {"socket:[]", 0},           // no number
      {"socket:[12x]", 0},        // not a number
      {"socket:[31337", 0},       // not closed
      {"/dev/null", 0},           // a file
  };
  for (const auto& [link, inode] : cases) {
    SCOPED_TRACE(link);
    EXPECT_EQ(inode, SocketInodeOfLink(link));
  }
}

}  // namespace
}  // namespace netlaro::platform::posix
