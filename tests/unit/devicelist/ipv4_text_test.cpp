#include "devicelist/ipv4_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace netlaro::devicelist {
namespace {

TEST(ParseDottedIpv4, AcceptsFourDecimalParts) {
  struct Case {
    std::string_view text;
    std::uint32_t address;
  };
  const Case accepted[] = {
      {"0.0.0.0", 0x00000000},     {"255.255.255.255", 0xFFFFFFFF},
      {"192.168.0.9", 0xC0A80009},                              // first part in the top byte
      {"10.77.1.200", 0x0A4D01C8}, {"1.0.10.100", 0x01000A64},  // a lone 0 is a part
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(std::optional<std::uint32_t>(c.address), ParseDottedIpv4(c.text));
  }
}

TEST(ParseDottedIpv4, RefusesEverythingElse) {
  const std::string_view refused[] = {
      "",
      "1.2.3",      // too few parts
      "1.2.3.4.5",  // too many
      "1.2.3.4.",   // a trailing dot
      ".1.2.3.4",   // a leading dot
      "1..2.3",     // an empty part
      "256.0.0.1",  // a part above 255
      "1.2.3.1000",
      "1.2.3.99999999999",  // long enough to overflow a careless reader
      "01.2.3.4",           // a leading zero
      "1.2.3.00",
      "0x1.2.3.4",  // another base
      "1.2.3.-4",   // a sign
      "+1.2.3.4",
      " 1.2.3.4",  // blanks
      "1.2.3.4 ",
      "1.2.3.4x",  // anything after the address
      "16909060",  // one number for the whole address
      "1,2,3,4",
      std::string_view("1.2.3.4\0", 8),  // a zero byte inside the text
  };
  for (const std::string_view text : refused) {
    SCOPED_TRACE(text);
    EXPECT_EQ(std::nullopt, ParseDottedIpv4(text));
  }
}

TEST(FormatDottedIpv4, WritesFourDecimalPartsAndReadsBack) {
  struct Case {
    std::uint32_t address;
    std::string_view text;
  };
  const Case cases[] = {
      {0x00000000, "0.0.0.0"},
      {0xFFFFFFFF, "255.255.255.255"},  // the longest text, 15 characters
      {0xC0A80009, "192.168.0.9"},      // first part from the top byte, no leading zeros
      {0x0A00FF01, "10.0.255.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, FormatDottedIpv4(c.address));
    EXPECT_EQ(std::optional<std::uint32_t>(c.address),
              ParseDottedIpv4(FormatDottedIpv4(c.address)));
  }
}

}  // namespace
}  // namespace netlaro::devicelist
