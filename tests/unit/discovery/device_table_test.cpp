#include "discovery/device_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "device_reply_text.h"
#include "discovery/search_counts.h"
#include "support/recording_sink.h"

namespace netlaro::discovery {
namespace {

using netlaro::testing::Bytes;
using netlaro::testing::DeviceReplyText;
using netlaro::testing::ReplyFields;
using netlaro::testing::ReplyText;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// GoogleTest constructs a new fixture object for each test, so no test sees devices or diagnostics
// left by another.
class DeviceTableTest : public ::testing::Test {
 protected:
  void Add(const std::string& datagram) {
    // The size is passed explicitly, so zero bytes inside a datagram, and an empty datagram, reach
    // the function as they are.
    AddDeviceFromReply(table, Bytes(datagram), datagram.size(), sink);
  }
  void Add(const ReplyFields& fields) { Add(ReplyText(fields)); }

  const DeviceRecord& Record(int index) const {
    // at() throws for an index outside the records, and a negative index becomes a huge one and
    // throws as well. It does not check against count, so unlisted records can be read too.
    return table.records.at(static_cast<std::size_t>(index));
  }

  DeviceTable table;
  netlaro::testing::RecordingSink sink;
};

// Every field holds a zero byte within its size.
bool EveryFieldTerminated(const DeviceRecord& record) {
  const auto terminated = [](const char* field, std::size_t size) {
    // memchr stops at the field's size, so a missing zero is reported instead of being searched
    // for in the next field, as strlen would do.
    return std::memchr(field, '\0', size) != nullptr;
  };
  return terminated(record.model, sizeof record.model) &&
         terminated(record.deviceName, sizeof record.deviceName) &&
         terminated(record.mac, sizeof record.mac) && terminated(record.dhcp, sizeof record.dhcp) &&
         terminated(record.ip, sizeof record.ip) &&
         terminated(record.subnet, sizeof record.subnet) &&
         terminated(record.gateway, sizeof record.gateway);
}

TEST_F(DeviceTableTest, StoresEveryTextOfASuccessfulReply) {
  Add(ReplyFields{});
  ASSERT_EQ(1, table.count);
  const DeviceRecord& record = Record(0);
  EXPECT_STREQ("NX-200", record.model);
  EXPECT_STREQ("Gate", record.deviceName);
  EXPECT_STREQ("Off", record.dhcp);
  EXPECT_STREQ("10.77.0.20", record.ip);
  EXPECT_STREQ("255.255.255.0", record.subnet);
  EXPECT_STREQ("10.77.0.254", record.gateway);
  EXPECT_STREQ("00:11:22:AA:BB:CC", record.mac);
  EXPECT_THAT(sink.lines, IsEmpty());
}

TEST_F(DeviceTableTest, AddsNothingForRepliesItMustIgnore) {
  // Starts from a reply that would be accepted and applies one change, so that change alone
  // explains why the reply is ignored.
  const auto with = [](auto change) {
    ReplyFields fields;
    change(fields);
    return ReplyText(fields);
  };
  // The length cases are one byte too long: 24 for MAC, whose field holds 23 and a zero, and 16
  // for fields that hold 15 and a zero. Model and DeviceName are not among them, because those are
  // cut to fit.
  const struct {
    const char* name;
    std::string datagram;
  } ignored[] = {
      {"other function", with([](ReplyFields& f) { f.function = "SetNetworkInfo"; })},
      {"function in other case", with([](ReplyFields& f) { f.function = "getnetworkinfo"; })},
      {"result not Success", with([](ReplyFields& f) { f.result = "Failure"; })},
      {"white space before the brace", " " + ReplyText({})},
      {"white space after the brace", "{ " + ReplyText({}).substr(1)},
      {"trailing bytes", ReplyText({}) + "x"},
      {"one byte", "{"},
      {"empty", ""},
      {"no Model", with([](ReplyFields& f) { f.model.reset(); })},
      {"no DHCP", with([](ReplyFields& f) { f.dhcp.reset(); })},
      {"no IP", with([](ReplyFields& f) { f.ip.reset(); })},
      {"no SUBNET", with([](ReplyFields& f) { f.subnet.reset(); })},
      {"no MAC", with([](ReplyFields& f) { f.mac.reset(); })},
      {"empty Model", with([](ReplyFields& f) { f.model = ""; })},
      {"empty DHCP", with([](ReplyFields& f) { f.dhcp = ""; })},
      {"empty IP", with([](ReplyFields& f) { f.ip = ""; })},
      {"empty SUBNET", with([](ReplyFields& f) { f.subnet = ""; })},
      {"empty MAC", with([](ReplyFields& f) { f.mac = ""; })},
      {"IP that is empty up to a zero byte",
       with([](ReplyFields& f) { f.ip = std::string(1, '\0') + "1"; })},
      {"no Return", R"({"Function":"GetNetworkInfo","Result":"Success"})"},
      // A text that does not fit its field can only be wrong: the reply is dropped whole.
      {"MAC of 24 bytes", with([](ReplyFields& f) { f.mac = "00:11:22:33:44:55:66:77:"; })},
      {"DHCP of 16 bytes", with([](ReplyFields& f) { f.dhcp = std::string(16, 'O'); })},
      {"IP of 16 bytes", with([](ReplyFields& f) { f.ip = "010.077.000.0020"; })},
      {"SUBNET of 16 bytes", with([](ReplyFields& f) { f.subnet = "255.255.255.0000"; })},
      {"GATEWAY of 16 bytes", with([](ReplyFields& f) { f.gateway = "010.077.000.0254"; })},
  };
  // One table serves all the cases, so a reply wrongly taken also fails the cases after it; the
  // first failing name is the one to look at.
  for (const auto& c : ignored) {
    SCOPED_TRACE(c.name);
    Add(c.datagram);
    EXPECT_EQ(0, table.count);
  }
}

TEST_F(DeviceTableTest, DeviceNameAndGatewayMayBeMissingOrEmpty) {
  ReplyFields missing;
  missing.deviceName.reset();
  missing.gateway.reset();
  ReplyFields empty;
  // Both replies carry the same default MAC. Without another IP the second would be a duplicate
  // and count would stay at 1.
  empty.ip = "10.77.0.21";
  empty.deviceName = "";
  empty.gateway = "";
  Add(missing);
  Add(empty);
  ASSERT_EQ(2, table.count);
  for (int i = 0; i < 2; ++i) {
    EXPECT_STREQ("", Record(i).deviceName);
    EXPECT_STREQ("", Record(i).gateway);
  }
}

TEST_F(DeviceTableTest, TextsEndAtTheirFirstZeroByte) {
  ReplyFields fields;
  // The length 13 keeps what follows the zero: 6 bytes of text, the zero and 6 more. Without it
  // the std::string would end at NX-200 and the test would prove nothing.
  fields.model = std::string("NX-200\0hidden", 13);
  // The value has 31 bytes, but only the 10 before the zero count against the limit of 15, so the
  // reply is taken.
  fields.ip = std::string("10.77.0.20\0", 11) + std::string(20, 'x');  // whole value too long
  Add(fields);
  ASSERT_EQ(1, table.count);
  EXPECT_STREQ("NX-200", Record(0).model);
  EXPECT_STREQ("10.77.0.20", Record(0).ip);
}

TEST_F(DeviceTableTest, TextsThatJustFitAreKeptWhole) {
  ReplyFields fields;
  // Each text is the longest that leaves room for its terminating zero: 31 bytes for model and
  // name, 23 for the MAC and 15 for the rest.
  fields.model = std::string(31, 'M');
  fields.deviceName = std::string(31, 'N');
  fields.mac = "00:11:22:33:44:55:66:77";  // 23 bytes
  fields.dhcp = std::string(15, 'D');
  fields.ip = "010.077.000.020";
  fields.subnet = "255.255.255.000";
  fields.gateway = "010.077.000.254";
  Add(fields);
  ASSERT_EQ(1, table.count);
  const DeviceRecord& record = Record(0);
  // std::string against a char array compares contents up to the zero, so losing even the last
  // byte would show.
  EXPECT_EQ(*fields.model, record.model);
  EXPECT_EQ(*fields.deviceName, record.deviceName);
  EXPECT_EQ(*fields.mac, record.mac);
  EXPECT_EQ(*fields.dhcp, record.dhcp);
  EXPECT_EQ(*fields.ip, record.ip);
  EXPECT_EQ(*fields.subnet, record.subnet);
  EXPECT_EQ(*fields.gateway, record.gateway);
  EXPECT_TRUE(EveryFieldTerminated(record));
}

TEST_F(DeviceTableTest, LongModelAndNameAreCutSoTheDeviceIsStillListed) {
  ReplyFields fields;
  fields.model = std::string(31, 'M') + "overflow";
  fields.deviceName = std::string(200, 'N');
  Add(fields);
  ASSERT_EQ(1, table.count);
  // 39 bytes of model and 200 of name both shrink to 31, where an overlong IP or MAC would have
  // cost the whole reply.
  EXPECT_EQ(std::string(31, 'M'), Record(0).model);
  EXPECT_EQ(std::string(31, 'N'), Record(0).deviceName);
  EXPECT_TRUE(EveryFieldTerminated(Record(0)));

  // The same device again, with a name that differs only beyond the cut: a duplicate.
  fields.deviceName = std::string(31, 'N') + "other";
  Add(fields);
  EXPECT_EQ(1, table.count);
}

TEST_F(DeviceTableTest, ADuplicateHasTheSameIpAndTheSameMacByteForByte) {
  // countAfter is a running total over one table, so the order of the steps matters: a total equal
  // to the one before means a duplicate. The last step repeats the second device when six are
  // stored, which shows that the search reaches beyond the newest record.
  const struct {
    const char* name;
    std::string ip;
    std::string mac;
    int countAfter;
  } sequence[] = {
      {"first device", "10.77.0.20", "00:11:22:AA:BB:CC", 1},
      {"same ip and mac", "10.77.0.20", "00:11:22:AA:BB:CC", 1},
      {"same ip, other mac", "10.77.0.20", "00:11:22:AA:BB:CD", 2},
      {"same mac, other ip", "10.77.0.21", "00:11:22:AA:BB:CC", 3},
      {"mac in lower case", "10.77.0.20", "00:11:22:aa:bb:cc", 4},
      {"mac with hyphens", "10.77.0.20", "00-11-22-AA-BB-CC", 5},
      {"ip written otherwise", "10.77.0.020", "00:11:22:AA:BB:CC", 6},
      {"second device again", "10.77.0.20", "00:11:22:AA:BB:CD", 6},
  };
  for (const auto& step : sequence) {
    SCOPED_TRACE(step.name);
    Add(DeviceReplyText(step.ip, step.mac));
    EXPECT_EQ(step.countAfter, table.count);
  }
}

// Sends replies that differ in IP alone, so the table must tell the devices apart by address.
// Splitting i at 200 keeps both octets in range and the addresses distinct: i = 254 gives
// 10.77.1.54.
void AddNumbered(DeviceTable& table, int devices) {
  netlaro::testing::RecordingSink sink;
  for (int i = 0; i < devices; ++i) {
    const std::string datagram = DeviceReplyText(
        "10.77." + std::to_string(i / 200) + "." + std::to_string(i % 200), "00:11:22:33:44:55");
    AddDeviceFromReply(table, Bytes(datagram), datagram.size(), sink);
  }
}

TEST_F(DeviceTableTest, HoldsAtMost255DevicesByDefault) {
  AddNumbered(table, 256);
  // The 256th reply finds the table full and is dropped; the devices taken earlier stay.
  ASSERT_EQ(255, table.count);
  EXPECT_EQ(kWindowDeviceCapacity, table.Capacity());
  EXPECT_STREQ("10.77.1.54", Record(254).ip);  // device 255 is the last one taken
  EXPECT_THAT(sink.lines, IsEmpty());
}

TEST(DeviceTableCapacity, HoldsAsManyDevicesAsItsCapacity) {
  DeviceTable large(300);
  AddNumbered(large, 301);
  ASSERT_EQ(300, large.count);
  // Index 299 gives 299 / 200 = 1 and 299 % 200 = 99.
  EXPECT_STREQ("10.77.1.99", large.records[299].ip);  // device 300 is the last one taken

  DeviceTable commandLine(kCommandLineDeviceCapacity);
  // 400 is above the default limit of 255 but well below this capacity, so no reply is dropped.
  AddNumbered(commandLine, 400);
  EXPECT_EQ(400, commandLine.count);
  EXPECT_EQ(65535, commandLine.Capacity());
}

TEST(DeviceTableCapacity, ATableThatGrowsIsFullOnlyAtItsCapacity) {
  // Larger than the window's: it holds records for the first 255 devices, and more as they come.
  DeviceTable growing(300);
  AddNumbered(growing, 255);
  const std::string again = DeviceReplyText("10.77.0.0", "00:11:22:33:44:55");
  EXPECT_EQ(DatagramRefusal::Duplicate,
            ClassifyRefusedDatagram(growing, Bytes(again), again.size()));

  AddNumbered(growing, 301);
  ASSERT_EQ(300, growing.count);
  const std::string newcomer = DeviceReplyText("10.77.9.9", "00:11:22:33:44:55");
  EXPECT_EQ(DatagramRefusal::TableFull,
            ClassifyRefusedDatagram(growing, Bytes(newcomer), newcomer.size()));
}

TEST_F(DeviceTableTest, ParserDiagnosticsGoToTheGivenSink) {
  // Result is a number where a text is needed: the reply is not stored, and one diagnostic line
  // comes out.
  Add(std::string(R"({"Function":"GetNetworkInfo","Result":1})"));
  EXPECT_EQ(0, table.count);
  EXPECT_THAT(sink.lines, SizeIs(1));
}

TEST_F(DeviceTableTest, ClearEmptiesTheTableAndZeroesEveryRecord) {
  Add(ReplyFields{});
  Add(DeviceReplyText("10.77.0.21", "00:11:22:33:44:55"));
  std::memset(static_cast<void*>(&table.records[254]), 'x', sizeof(DeviceRecord));
  ClearDeviceTable(table);
  EXPECT_EQ(0, table.count);
  for (const DeviceRecord& record : table.records) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    ASSERT_TRUE(std::all_of(bytes, bytes + sizeof record, [](unsigned char b) { return b == 0; }));
  }
}

TEST_F(DeviceTableTest, UpdateStoresTheSentTextsAndKeepsModelAndMac) {
  Add(ReplyFields{});
  Add(DeviceReplyText("10.77.0.21", "00:11:22:33:44:55"));
  UpdateDeviceRecord(table, 1, "Yard", "Off", "10.77.0.99", "255.255.0.0", "255.255.255.255");
  // A reference, not a copy, so the checks after the second update see the new contents.
  const DeviceRecord& record = Record(1);
  EXPECT_STREQ("NX-200", record.model);
  EXPECT_STREQ("Yard", record.deviceName);
  EXPECT_STREQ("Off", record.dhcp);
  EXPECT_STREQ("10.77.0.99", record.ip);
  EXPECT_STREQ("255.255.0.0", record.subnet);
  EXPECT_STREQ("255.255.255.255", record.gateway);
  EXPECT_STREQ("00:11:22:33:44:55", record.mac);
  EXPECT_STREQ("10.77.0.20", Record(0).ip);  // the other record is untouched

  // A shorter text leaves nothing of the longer one behind it.
  UpdateDeviceRecord(table, 1, "", "Off", "10.7.0.9", "255.0.0.0", "");
  // Compares the whole field: 8 bytes of text, then zeros. The previous address had 10 characters,
  // so its last two would remain if only the new text and one zero were written.
  EXPECT_EQ(0, std::memcmp(record.ip, "10.7.0.9\0\0\0\0\0\0\0\0", sizeof record.ip));
  EXPECT_STREQ("", record.deviceName);
}

TEST_F(DeviceTableTest, UpdateKeepsEveryFieldTerminatedAndIgnoresUnlistedRecords) {
  Add(ReplyFields{});
  // An update cuts every overlong text, here 40 bytes to 31 and 16 to 15, whereas a reply with a
  // 16-byte IP is refused.
  UpdateDeviceRecord(table, 0, std::string(40, 'N'), "Off", std::string(16, '1'), "255.0.0.0", "");
  EXPECT_EQ(std::string(31, 'N'), Record(0).deviceName);
  EXPECT_EQ(std::string(15, '1'), Record(0).ip);
  EXPECT_TRUE(EveryFieldTerminated(Record(0)));

  const DeviceTable before = table;
  // Only index 0 is listed. The others are below the range, just past count, at the last place of
  // the default capacity and beyond it.
  for (int index : {-1, 1, 254, 255}) {
    UpdateDeviceRecord(table, index, "X", "Off", "10.0.0.1", "255.0.0.0", "");
  }
  EXPECT_EQ(before.count, table.count);
  // Covers all records, listed or not, so a stray write into an unused one is found as well.
  EXPECT_EQ(0, std::memcmp(before.records.data(), table.records.data(),
                           sizeof(DeviceRecord) * table.records.size()));
}

}  // namespace
}  // namespace netlaro::discovery
