#include "discovery/inet_address.h"

#include <gtest/gtest.h>

#include <string>

#include "protocol/byte_order.h"

namespace netlaro::discovery {
namespace {

using protocol::Ipv4NetworkOrder;

TEST(InetAddr, ReadsEveryClassicForm) {
  const std::uint32_t deviceAddress = Ipv4NetworkOrder(10, 77, 0, 20);
  const struct {
    std::string text;
    std::uint32_t expected;
  } cases[] = {
      {"10.77.0.20", deviceAddress},
      {"0.0.0.0", 0},
      {"012.0x4D.0.024", deviceAddress},     // octal and hexadecimal parts
      {"0x0a.0X4d.00.0x14", deviceAddress},  // either case of prefix and digits
      {"10.77.20", deviceAddress},           // a.b.c: c fills 16 bits
      {"10.77.65535", Ipv4NetworkOrder(10, 77, 255, 255)},
      {"10.5046292", deviceAddress},  // a.b: b fills 24 bits
      {"172818452", deviceAddress},   // a: the whole address
      {"0x0A4D0014", deviceAddress},
      {"10.77.0.20 and more", deviceAddress},  // white space ends the text
      {"10.77.0.20\tx", deviceAddress},
      {std::string("10.77.0.20\0junk", 15), deviceAddress},  // so does a zero byte
      {"255.255.255.254", Ipv4NetworkOrder(255, 255, 255, 254)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, InetAddr(c.text));
  }
}

TEST(InetAddr, AnswersNoneForWhatIsNotAnAddress) {
  const std::string refused[] = {
      "",
      " 10.77.0.20",   // must start with a digit
      "10.77.0.",      // empty last part
      "10..0.20",      // empty middle part
      ".10.77.0",      //
      "10.77.0.20.1",  // five parts
      "10.77.0.256",   // last part beyond its byte
      "256.77.0.20",   // leading part beyond its byte
      "10.77.65536",   // beyond 16 bits in the a.b.c form
      "10.16777216",   // beyond 24 bits in the a.b form
      "4294967296",    // beyond 32 bits
      "99999999999999999999",
      "10.77.0.2x",  // trailing byte that is not white space
      "08.77.0.20",  // 8 is no octal digit
      "0x.77.0.20",  // prefix without digits
      "-1.77.0.20",  // no sign
      "+10.77.0.20",
      "a.b.c.d",
      "10,77,0,20",
  };
  for (const std::string& text : refused) {
    SCOPED_TRACE(text);
    EXPECT_EQ(kInaddrNone, InetAddr(text));
  }
}

TEST(InetAddr, LimitedBroadcastReadsAsNoneLikeTheClassicFunction) {
  EXPECT_EQ(kInaddrNone, InetAddr("255.255.255.255"));
  EXPECT_EQ(kInaddrNone, InetAddr("4294967295"));
}

}  // namespace
}  // namespace netlaro::discovery
