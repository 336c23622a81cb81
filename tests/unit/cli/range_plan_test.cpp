/*
 * Checks how a list of found devices and an address range become a plan, with one new address and
 * perhaps a new name for each matched device. Small builders make devices and requests, PlanRange
 * is run on them, and Assigned reduces the result to short strings in row order, so one comparison
 * covers both the addresses and their order. Refusals are checked through the outcome and the
 * error text. NameFromPattern and RangePlanRequestError are also called directly, and one test
 * feeds the written CSV back into ReadPlan to show that the two ends agree.
 */
#include "cli/apply/range_plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/apply/plan_reader.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// For literals that are known to be well formed: value() throws on a text that does not parse, so
// a mistyped address stops the test.
platform::Ipv4Address Ip(const char* text) {
  return platform::ParseDottedIpv4(text).value();
}

// Only the last MAC byte varies, so it serves as the device's identity and as its place in MAC
// order. Two calls with the same last byte describe one device heard twice.
FoundDevice Device(std::uint8_t last, const char* ip, std::string model = "CX-100",
                   std::string name = "CAM") {
  return FoundDevice{MacBytes{0x00, 0x1B, 0x2C, 0x00, 0x00, last}, std::move(model),
                     std::move(name), Ip(ip)};
}

// The mask makes the subnet a /24. Gateway, filters, name pattern and order keep their defaults
// until a test sets them.
RangePlanRequest Range(const char* first, const char* last) {
  RangePlanRequest request;
  request.first = Ip(first);
  request.last = Ip(last);
  request.mask = Ip("255.255.255.0");
  return request;
}

// The planned addresses, by MAC's last byte then address, as "3=10.77.0.11".
std::vector<std::string> Assigned(const RangePlanResult& result) {
  std::vector<std::string> assigned;
  // The rows are not sorted here, so a comparison with this list also checks the order in which
  // PlanRange placed them.
  for (const RangePlanRow& row : result.rows) {
    assigned.push_back(std::to_string(row.mac[5]) + "=" + platform::IPv4ToText(row.ip));
  }
  return assigned;
}

// Addresses are handed out upwards from the start of the range, one per row, and each case puts an
// obstacle in the way.
TEST(PlanRange, SkipsAddressesThatAreNotFree) {
  struct Case {
    const char* why;
    std::vector<FoundDevice> devices;
    std::vector<platform::Ipv4Address> own;
    RangePlanRequest request;
    std::vector<std::string> expected;
  };
  RangePlanRequest withGateway = Range("10.77.0.1", "10.77.0.9");
  // The gateway lies inside the range, so it has to be passed over: device 1 gets .1 and device 2
  // gets .3.
  withGateway.gateway = Ip("10.77.0.2");
  RangePlanRequest matchIp = Range("10.77.0.10", "10.77.0.20");
  // This filter leaves out device 9 of the first case, yet the address that device holds is still
  // not free.
  matchIp.matchIp = Ip("192.168.0.10");
  RangePlanRequest matchModel = Range("10.77.0.10", "10.77.0.20");
  matchModel.matchModel = "CX-200";
  // In the first case the devices are listed as 3, 1, 2 but planned by MAC: device 1 takes .10,
  // .11 is held by device 9, and devices 2 and 3 take .12 and .13. In the last case one MAC is
  // heard at two addresses and still uses up a single address of the range.
  const Case cases[] = {
      {"three on one factory address, one held by another device",
       {Device(3, "192.168.0.10"), Device(1, "192.168.0.10"), Device(2, "192.168.0.10"),
        Device(9, "10.77.0.11")},
       {},
       matchIp,
       {"1=10.77.0.10", "2=10.77.0.12", "3=10.77.0.13"}},
      {"this PC's own address",
       {Device(1, "192.168.0.10")},
       {Ip("10.77.0.10")},
       Range("10.77.0.10", "10.77.0.20"),
       {"1=10.77.0.11"}},
      {"network and broadcast of the first address",
       {Device(1, "192.168.0.10"), Device(2, "192.168.0.10"), Device(3, "192.168.0.10")},
       {},
       Range("10.77.0.0", "10.77.0.255"),
       {"1=10.77.0.1", "2=10.77.0.2", "3=10.77.0.3"}},
      {"the broadcast at the range's end",
       {Device(1, "192.168.0.10"), Device(2, "192.168.0.10")},
       {},
       Range("10.77.0.253", "10.77.0.255"),
       {"1=10.77.0.253", "2=10.77.0.254"}},
      {"the gateway",
       {Device(1, "192.168.0.10"), Device(2, "192.168.0.10")},
       {},
       withGateway,
       {"1=10.77.0.1", "2=10.77.0.3"}},
      {"a device keeps its own address when it is the next free one",
       {Device(1, "10.77.0.10"), Device(2, "192.168.0.10")},
       {},
       Range("10.77.0.10", "10.77.0.20"),
       {"1=10.77.0.10", "2=10.77.0.11"}},
      // Device 1 moves from .12 to .10: .12 is free for the rows after it,
      // while device 2's .11 still holds until device 2 itself moves.
      {"a moved device frees its address for later rows only",
       {Device(1, "10.77.0.12"), Device(2, "10.77.0.11"), Device(3, "192.168.0.10")},
       {},
       Range("10.77.0.10", "10.77.0.20"),
       {"1=10.77.0.10", "2=10.77.0.11", "3=10.77.0.12"}},
      // Addresses go up with the rows: one passed over stays passed over.
      {"an earlier row cannot take a later row's address",
       {Device(1, "192.168.0.10"), Device(2, "10.77.0.10")},
       {},
       Range("10.77.0.10", "10.77.0.20"),
       {"1=10.77.0.11", "2=10.77.0.12"}},
      {"filter by model",
       {Device(1, "192.168.0.10"), Device(2, "192.168.0.11", "CX-200")},
       {},
       matchModel,
       {"2=10.77.0.10"}},
      {"a device found twice is planned once",
       {Device(1, "192.168.0.10"), Device(1, "10.1.0.1")},
       {},
       Range("10.77.0.10", "10.77.0.20"),
       {"1=10.77.0.10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RangePlanResult result = PlanRange(c.devices, c.own, c.request, text::kEnglish);
    // The planner's own error is printed on failure, and the rows are compared only after the
    // outcome is known to be Planned.
    ASSERT_EQ(RangePlanOutcome::Planned, result.outcome) << result.error;
    EXPECT_THAT(Assigned(result), ElementsAreArray(c.expected));
  }
}

TEST(PlanRange, OrdersByTheAskedColumnWithTiesByMac) {
  // The three devices come out in a different order for each column. Devices 2 and 3 share model
  // A, so the model order also needs the tie rule, which puts the lower MAC first.
  const std::vector<FoundDevice> devices = {Device(1, "192.168.0.12", "B", "Z"),
                                            Device(2, "192.168.0.11", "A", "Y"),
                                            Device(3, "192.168.0.13", "A", "X")};
  const std::pair<PlanOrder, std::vector<std::string>> cases[] = {
      {PlanOrder::Mac, {"1=10.77.0.10", "2=10.77.0.11", "3=10.77.0.12"}},
      {PlanOrder::Ip, {"2=10.77.0.10", "1=10.77.0.11", "3=10.77.0.12"}},
      {PlanOrder::Name, {"3=10.77.0.10", "2=10.77.0.11", "1=10.77.0.12"}},
      {PlanOrder::Model, {"2=10.77.0.10", "3=10.77.0.11", "1=10.77.0.12"}},
  };
  for (const auto& [order, expected] : cases) {
    RangePlanRequest request = Range("10.77.0.10", "10.77.0.20");
    request.order = order;
    // Addresses are given out after sorting, so the first device in the asked order gets .10, the
    // next .11 and the last .12.
    EXPECT_THAT(Assigned(PlanRange(devices, {}, request, text::kEnglish)),
                ElementsAreArray(expected));
  }
}

TEST(PlanRange, RefusesWhatCannotGiveAPlan) {
  // Device 3 already sits at .11, inside the ranges used below, which is what makes the small
  // range too small.
  const std::vector<FoundDevice> three = {Device(1, "192.168.0.10"), Device(2, "192.168.0.10"),
                                          Device(3, "10.77.0.11")};
  RangePlanRequest noModel = Range("10.77.0.10", "10.77.0.20");
  noModel.matchModel = "NONE";
  RangePlanRequest badMask = Range("10.77.0.10", "10.77.0.20");
  badMask.mask = Ip("255.0.255.0");
  RangePlanRequest badGateway = Range("10.77.0.10", "10.77.0.20");
  badGateway.gateway = Ip("10.78.0.1");
  RangePlanRequest badPattern = Range("10.77.0.10", "10.77.0.20");
  badPattern.namePattern = "CAM{x}";
  RangePlanRequest oneName = Range("10.77.0.10", "10.77.0.20");
  oneName.namePattern = "DOOR";
  struct Case {
    const char* why;
    RangePlanRequest request;
    RangePlanOutcome outcome;
    std::string_view error;
  };
  // In the first case device 1 takes .10, device 2 has to skip .11 because device 3 holds it, and
  // takes .12. Nothing is left above that for device 3, so there is room for 2 although 3
  // addresses count as free. The range across subnets fails because .0.10 and .1.20 differ in the
  // third octet, which the mask covers.
  const Case cases[] = {
      {"two free addresses for three devices", Range("10.77.0.10", "10.77.0.12"),
       RangePlanOutcome::RangeTooSmall, "has room for 2 of the 3 devices matched; 3 free"},
      {"the range backwards", Range("10.77.0.20", "10.77.0.10"), RangePlanOutcome::WrongRequest,
       "ends before it starts"},
      {"the range across subnets", Range("10.77.0.10", "10.77.1.20"),
       RangePlanOutcome::WrongRequest, "crosses a subnet"},
      {"a mask with a hole", badMask, RangePlanOutcome::WrongRequest, "Subnet Mask is wrong."},
      {"a gateway outside the subnet", badGateway, RangePlanOutcome::WrongRequest, "Gateway"},
      {"a malformed pattern", badPattern, RangePlanOutcome::WrongRequest, "{n}"},
      {"one name for three devices", oneName, RangePlanOutcome::WrongRequest,
       "--name 'DOOR' has no {n}: all 3 devices would get one name"},
      {"no model matches", noModel, RangePlanOutcome::NoMatch, "no device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RangePlanResult result = PlanRange(three, {}, c.request, text::kEnglish);
    EXPECT_EQ(c.outcome, result.outcome);
    EXPECT_THAT(result.error, HasSubstr(c.error));
    // No partial plan is returned with a refusal, not even the two rows that would have fitted in
    // the small range.
    EXPECT_TRUE(result.rows.empty());
  }
}

// A pattern is literal text with an optional {n} or a zero-padded {n:0W}. The width is a minimum,
// so 123 under {n:02} keeps its three digits, and a pattern without {n} ignores the number.
TEST(NameFromPattern, NumbersAndNameRules) {
  struct Case {
    const char* pattern;
    int number;
    const char* expected;  // null: refused
  };
  // The length limit applies to the finished name and not to the pattern: CAMERA{n:02} gives 8
  // characters and passes, while CAMERA{n:03} gives 9 and is refused.
  const Case cases[] = {
      {"CAM{n:02}", 1, "CAM01"},
      {"CAM{n:02}", 12, "CAM12"},
      {"CAM{n:02}", 123, "CAM123"},
      {"R1-{n}", 7, "R1-7"},
      {"{n:03}", 5, "005"},
      {"FIXED", 3, "FIXED"},
      {"CAMERA{n:02}", 1, "CAMERA01"},  // 8 characters are the most
      {"CAMERA{n:03}", 1, nullptr},
      {"CAM\"{n}", 1, nullptr},         // a quote would end the request's text
      {"CAM\\{n}", 1, nullptr},         // so would a backslash
      {"C\tM{n}", 1, nullptr},          // a control byte
      {"CAM{n", 1, nullptr},            // an open brace
      {"CAM}", 1, nullptr},             // a lone closing brace
      {"CAM{n:2}", 1, nullptr},         // the width needs its zero
      {"{m}", 1, nullptr},              // only n is known
      {"\xE6\xA9\x9F{n}", 1, nullptr},  // not ASCII
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string error;
    const std::optional<std::string> name = NameFromPattern(c.pattern, c.number, error);
    if (c.expected) {
      EXPECT_EQ(std::optional<std::string>(c.expected), name) << error;
    } else {
      EXPECT_FALSE(name.has_value());
      // The message starts from the command-line option, so a user can tell which argument to
      // change.
      EXPECT_THAT(error, HasSubstr("--name"));
    }
  }
}

// The number follows the row and not the count of names given: the locked model in row 2 gets an
// empty name but uses up number 2, so the next device is CAM03.
TEST(PlanRange, NamesFollowThePatternAndTheLockedModelKeepsItsName) {
  RangePlanRequest request = Range("10.77.0.10", "10.77.0.20");
  request.namePattern = "CAM{n:02}";
  // The gateway is below the start of the range, so it takes no address away and shows up in the
  // CSV alone.
  request.gateway = Ip("10.77.0.1");
  const std::vector<FoundDevice> devices = {
      Device(1, "192.168.0.10"), Device(2, "192.168.0.10", "ZD-KR270"), Device(3, "192.168.0.10")};
  const RangePlanResult result = PlanRange(devices, {}, request, text::kEnglish);
  ASSERT_EQ(RangePlanOutcome::Planned, result.outcome) << result.error;
  const std::string csv = FormatRangePlanCsv(result.rows);
  EXPECT_EQ(
      "mac,name,ip,mask,gateway\r\n"
      "00:1B:2C:00:00:01,CAM01,10.77.0.10,255.255.255.0,10.77.0.1\r\n"
      "00:1B:2C:00:00:02,,10.77.0.11,255.255.255.0,10.77.0.1\r\n"  // the locked model
      "00:1B:2C:00:00:03,CAM03,10.77.0.12,255.255.255.0,10.77.0.1\r\n",
      csv);
  // What plan writes, apply reads.
  const PlanReadResult read = ReadPlan(csv);
  // ReadPlan must accept the CRLF line ends and the empty name of row 2 for the round trip to
  // hold.
  ASSERT_TRUE(read.rows.has_value()) << read.error;
  ASSERT_EQ(3u, read.rows->size());
  EXPECT_EQ("CAM03", read.rows->back().name);
  EXPECT_EQ(Ip("10.77.0.12"), read.rows->back().ip);
}

}  // namespace
}  // namespace netlaro::cli

namespace netlaro::cli {
namespace {

TEST(RangePlanErrors, SaidInEitherLanguageWithTheirValuesPlaced) {
  RangePlanRequest backwards;
  backwards.first = Ip("10.77.0.20");
  backwards.last = Ip("10.77.0.10");
  backwards.mask = Ip("255.255.255.0");
  // This check needs the request alone, with no devices. Both ends of the range are quoted in the
  // order they were given.
  EXPECT_EQ("the range 10.77.0.20-10.77.0.10 ends before it starts",
            RangePlanRequestError(backwards, text::kEnglish));
  EXPECT_EQ("範囲 10.77.0.20-10.77.0.10 は終わりが始まりより前です",
            RangePlanRequestError(backwards, text::kJapanese));

  struct Case {
    const char* pattern;
    const char* english;
    const char* japanese;
  };
  // The second pattern is well formed but gives a 9-character name for number 1, so the message
  // shows the pattern, the resulting name and the device number.
  const Case cases[] = {
      {"CAM}", "--name: a '}' without its '{' in 'CAM}'",
       "--name: 'CAM}' に '{' のない '}' があります"},
      {"CAMERA{n:03}",
       "--name 'CAMERA{n:03}' gives 'CAMERA001' for device 1; a name is at most 8 ASCII "
       "characters without quote, backslash or control character",
       "--name 'CAMERA{n:03}' では 'CAMERA001' (機器 1) になります。名前は引用符、"
       "バックスラッシュ、制御文字を含まない 8 文字以内の ASCII 文字にしてください"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string english;
    std::string japanese;
    // Without a language argument the error text is in English.
    EXPECT_FALSE(NameFromPattern(c.pattern, 1, english).has_value());
    EXPECT_FALSE(NameFromPattern(c.pattern, 1, japanese, text::kJapanese).has_value());
    EXPECT_EQ(c.english, english);
    EXPECT_EQ(c.japanese, japanese);
  }
}

TEST(PlanRange, ModelMatchesInAnyLetterCaseAndOneNameFitsOneDevice) {
  const std::vector<FoundDevice> devices = {Device(1, "192.168.0.10", "CX-100"),
                                            Device(2, "192.168.0.10", "CX-200"),
                                            Device(3, "192.168.0.10", "ZD-KR270")};
  RangePlanRequest request = Range("10.77.0.10", "10.77.0.20");
  // Lower case on purpose: it must still match CX-200, and as one device matches, the fixed name
  // below is shared by nobody.
  request.matchModel = "cx-200";
  request.namePattern = "DOOR";  // no {n}: fine for one device
  const RangePlanResult result = PlanRange(devices, {}, request, text::kEnglish);
  EXPECT_THAT(Assigned(result), ElementsAreArray({"2=10.77.0.10"}));
  ASSERT_EQ(1u, result.rows.size());
  EXPECT_EQ("DOOR", result.rows[0].name);
  // The locked model keeps its own name, so it shares none.
  request.matchModel.reset();
  request.matchIp = Ip("192.168.0.10");
  // Two devices match by address now, but one of them is the locked model. Only the other takes
  // the name DOOR, so the rule against one name for several devices is not broken.
  std::vector<FoundDevice> withLocked = {devices[0], devices[2]};
  EXPECT_EQ(RangePlanOutcome::Planned, PlanRange(withLocked, {}, request, text::kEnglish).outcome);
}

// Digits inside a name compare as numbers: BOX2, CAM9, CAM10, CAM100. Compared character by
// character, CAM9 would come after CAM100.
TEST(PlanRange, NameOrderCountsNumbersByValue) {
  const std::vector<FoundDevice> devices = {
      Device(1, "10.77.0.1", "CX-100", "CAM10"), Device(2, "10.77.0.2", "CX-100", "CAM9"),
      Device(3, "10.77.0.3", "CX-100", "CAM100"), Device(4, "10.77.0.4", "CX-100", "BOX2")};
  RangePlanRequest request = Range("10.77.0.10", "10.77.0.20");
  request.order = PlanOrder::Name;
  EXPECT_THAT(Assigned(PlanRange(devices, {}, request, text::kEnglish)),
              ElementsAreArray({"4=10.77.0.10", "2=10.77.0.11", "1=10.77.0.12", "3=10.77.0.13"}));
}

}  // namespace
}  // namespace netlaro::cli
