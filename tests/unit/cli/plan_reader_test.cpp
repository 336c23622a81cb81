#include "cli/plan_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace netlaro::cli {
namespace {

using ::testing::HasSubstr;

TEST(ReadPlan, ReadsRowsWithTheirLines) {
  const PlanReadResult plan = ReadPlan(
      "\xEF\xBB\xBF"                                                 // a byte-order mark
      "mac,name,ip,mask,gateway\r\n"                                 // CRLF
      "00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0,10.77.0.254\n"  // LF
      "\n"                                                           // skipped
      "00-1b-2c-00-00-02,,10.77.0.51,255.255.0.0,\r\n"               // keeps its name, no gateway
      "\"00:1B:2C:00:00:03\",\"A,\"\"B\",10.77.0.52,255.255.0.0,0.0.0.0");  // quoted, no end
  ASSERT_TRUE(plan.rows.has_value()) << plan.error;
  ASSERT_EQ(3u, plan.rows->size());
  const PlanRow& first = (*plan.rows)[0];
  EXPECT_EQ(2, first.line);
  EXPECT_EQ((MacBytes{0x00, 0x1B, 0x2C, 0x00, 0x00, 0x01}), first.mac);
  EXPECT_EQ("Door", first.name);
  EXPECT_EQ(0x0A4D0032u, first.ip);
  EXPECT_EQ(0xFFFF0000u, first.mask);
  EXPECT_EQ(std::optional<std::uint32_t>(0x0A4D00FE), first.gateway);
  const PlanRow& second = (*plan.rows)[1];
  EXPECT_EQ(4, second.line);
  EXPECT_EQ("", second.name);
  EXPECT_FALSE(second.gateway.has_value());
  const PlanRow& third = (*plan.rows)[2];
  EXPECT_EQ(5, third.line);
  EXPECT_EQ("A,\"B", third.name);  // refused later by validation, not here
  EXPECT_EQ(std::optional<std::uint32_t>(0), third.gateway);
}

TEST(ReadPlan, RefusesAMalformedPlanNamingTheLine) {
  const std::string header = "mac,name,ip,mask,gateway\n";
  const std::string good = "00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0,\n";
  struct Case {
    std::string text;
    std::string_view error;
  };
  const Case cases[] = {
      {"", "line 1: the first row must be"},
      {"mac,name,ip,mask\n" + good, "line 1: the first row must be"},
      {"MAC,name,ip,mask,gateway\n", "line 1: the first row must be"},
      {header + good + "00:1B:2C:00:00:02,Door,10.77.0.51,255.255.0.0\n", "line 3: 5 fields"},
      {header + good + good + "00:1B:2C:00:00:02,a,10.77.0.51,255.255.0.0,,\n", "line 4: 5 fields"},
      {header + "00:1B:2C:00:00,Door,10.77.0.50,255.255.0.0,\n", "line 2: mac"},
      {header + "00:1B:2C:00:00:01,Door,10.77.0,255.255.0.0,\n", "line 2: ip '10.77.0'"},
      {header + "00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.300,\n", "line 2: mask"},
      {header + "00:1B:2C:00:00:01,Door,10.77.0.50,255.255.0.0, 10.77.0.1\n", "line 2: gateway"},
      {header + "00:1B:2C:00:00:01,NineChars,10.77.0.50,255.255.0.0,\n", "line 2: the name"},
      {header + "00:1B:2C:00:00:01,\"Do\nor\",10.77.0.50,255.255.0.0\n", "line 2: 5 fields"},
      {header + "00:1B:2C:00:00:01,\"Door,10.77.0.50,255.255.0.0,\n", "line 2: a quoted field"},
      {header + "00:1B:2C:00:00:01,\"Door\"x,10.77.0.50,255.255.0.0,\n", "line 2: text after"},
      {header + "00:1B:2C:00:00:01,Do\"or,10.77.0.50,255.255.0.0,\n", "line 2: a quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PlanReadResult plan = ReadPlan(c.text);
    EXPECT_FALSE(plan.rows.has_value());
    EXPECT_THAT(plan.error, HasSubstr(c.error));
  }
}

TEST(ReadPlan, AHeaderAloneIsAnEmptyPlan) {
  const PlanReadResult plan = ReadPlan("mac,name,ip,mask,gateway\r\n");
  ASSERT_TRUE(plan.rows.has_value()) << plan.error;
  EXPECT_TRUE(plan.rows->empty());
}

}  // namespace
}  // namespace netlaro::cli
