#include "platform/ipv4_address.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "support/dotted_ipv4_cases.h"

namespace netlaro::platform {
namespace {

constexpr LeadingZeros kBothRules[] = {LeadingZeros::Refused, LeadingZeros::Allowed};

// The bytes of a value as they lie in memory, lowest address first.
std::array<std::uint8_t, 4> MemoryBytes(std::uint32_t value) {
  std::array<std::uint8_t, 4> bytes{};
  std::memcpy(bytes.data(), &value, bytes.size());
  return bytes;
}

TEST(Ipv4Address, KeepsTheByteOrdersApart) {
  const Ipv4Address address = Ipv4Address::FromOctets(10, 77, 0, 20);
  EXPECT_EQ(0x0A4D0014u, address.HostOrder());
  // Network order puts the first octet in the lowest-addressed byte, whatever the machine.
  EXPECT_EQ((std::array<std::uint8_t, 4>{10, 77, 0, 20}), MemoryBytes(address.NetworkOrder()));
  EXPECT_EQ(address, Ipv4Address::FromHostOrder(0x0A4D0014u));
  EXPECT_EQ(address, Ipv4Address::FromNetworkOrder(address.NetworkOrder()));
  EXPECT_EQ(10, address.FirstOctet());
  EXPECT_FALSE(address.IsZero());
  EXPECT_TRUE(Ipv4Address().IsZero());
  EXPECT_EQ(0xFFFFFFFFu, kInaddrNone.HostOrder());
}

TEST(Ipv4Address, ComparesAsHostOrderNumbers) {
  // In network order on a little-endian machine 10.0.1.0 would read as the smaller number.
  EXPECT_LT(Ipv4Address::FromOctets(10, 0, 0, 255), Ipv4Address::FromOctets(10, 0, 1, 0));
  EXPECT_LT(Ipv4Address::FromOctets(9, 255, 255, 255), Ipv4Address::FromOctets(10, 0, 0, 0));
  EXPECT_NE(Ipv4Address::FromOctets(1, 2, 3, 4), Ipv4Address::FromOctets(4, 3, 2, 1));
}

TEST(Ipv4AddressText, EveryReaderAndTheWriterAgreeOnDottedTexts) {
  for (const testing::DottedIpv4Case& c : testing::kDottedIpv4Cases) {
    SCOPED_TRACE(c.text);
    const Ipv4Address address = Ipv4Address::FromHostOrder(c.address);
    EXPECT_EQ(c.text, IPv4ToText(address));
    for (const LeadingZeros rule : kBothRules) {
      EXPECT_EQ(std::optional(address), ParseDottedIpv4(c.text, rule));
    }
    EXPECT_EQ(address, TextToIPv4(c.text));
    // The classic reading gives the same address (255.255.255.255 is also its "none").
    EXPECT_EQ(address, InetAddr(c.text));
  }
}

TEST(Ipv4AddressText, DottedReadingRefusesEverythingElse) {
  for (const std::string_view text : testing::kNotDottedIpv4) {
    SCOPED_TRACE(text);
    for (const LeadingZeros rule : kBothRules) {
      EXPECT_EQ(std::nullopt, ParseDottedIpv4(text, rule));
    }
    // An address field shows 0.0.0.0 for such a text.
    EXPECT_EQ(Ipv4Address(), TextToIPv4(text));
  }
}

TEST(Ipv4AddressText, LeadingZerosOnlyWhereAllowed) {
  const struct {
    std::string_view text;
    Ipv4Address allowed;
  } cases[] = {
      {"01.2.3.4", Ipv4Address::FromOctets(1, 2, 3, 4)},
      {"1.2.3.00", Ipv4Address::FromOctets(1, 2, 3, 0)},
      {"010.077.000.001", Ipv4Address::FromOctets(10, 77, 0, 1)},  // decimal, not octal
      {"192.168.000.10", Ipv4Address::FromOctets(192, 168, 0, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Refused by default: a leading zero could be read as octal elsewhere.
    EXPECT_EQ(std::nullopt, ParseDottedIpv4(c.text));
    EXPECT_EQ(Ipv4Address(), TextToIPv4(c.text));
    EXPECT_EQ(std::optional(c.allowed), ParseDottedIpv4(c.text, LeadingZeros::Allowed));
  }
  // Still at most three digits a part.
  for (const std::string_view text : {"0001.2.3.4", "1.2.3.0255"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(std::nullopt, ParseDottedIpv4(text, LeadingZeros::Allowed));
  }
}

TEST(TextToIPv4, FirstOctetInTheTopByteAndZeroWhenInvalid) {
  EXPECT_EQ(0x0A4D0114u, TextToIPv4("10.77.1.20").HostOrder());
  EXPECT_EQ(0xFFFFFFFFu, TextToIPv4("255.255.255.255").HostOrder());
  for (const char* invalid : {"", "10.77.1", "10.77.1.256", "010.77.1.20", "10.77.1.20 "}) {
    SCOPED_TRACE(invalid);
    EXPECT_EQ(0u, TextToIPv4(invalid).HostOrder());
  }
}

TEST(InetAddr, ReadsEveryClassicForm) {
  const Ipv4Address deviceAddress = Ipv4Address::FromOctets(10, 77, 0, 20);
  const struct {
    std::string text;
    Ipv4Address expected;
  } cases[] = {
      {"10.77.0.20", deviceAddress},
      {"0.0.0.0", Ipv4Address()},
      {"012.0x4D.0.024", deviceAddress},     // octal and hexadecimal parts
      {"0x0a.0X4d.00.0x14", deviceAddress},  // either case of prefix and digits
      {"10.77.20", deviceAddress},           // a.b.c: c fills 16 bits
      {"10.77.65535", Ipv4Address::FromOctets(10, 77, 255, 255)},
      {"10.5046292", deviceAddress},  // a.b: b fills 24 bits
      {"172818452", deviceAddress},   // a: the whole address
      {"0x0A4D0014", deviceAddress},
      {"10.77.0.20 and more", deviceAddress},  // white space ends the text
      {"10.77.0.20\tx", deviceAddress},
      {std::string("10.77.0.20\0junk", 15), deviceAddress},  // so does a zero byte
      {"255.255.255.254", Ipv4Address::FromOctets(255, 255, 255, 254)},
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
}  // namespace netlaro::platform
