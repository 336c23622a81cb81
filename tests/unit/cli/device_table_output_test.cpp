/*
 * Checks one device table written as CSV, as aligned text and as JSON. The tests feed the same two
 * records, chosen for awkward bytes, through the formatters along with lists of marks that are
 * matched to the rows by position. The formats treat the same value differently: the text escapes
 * bytes a terminal could act on, CSV and JSON replace bytes that are not UTF-8, and JSON also
 * keeps the device's own form under raw.
 */
#include "cli/output/device_table_output.h"

#include "cli/output/json_output.h"
#include "cli/output/listed_device_marks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace netlaro::cli {
namespace {

// Cuts text to the field and ends it with a zero, since strncpy writes none when the text fills
// the size it is given. size must be at least 1, or size - 1 wraps round.
void Fill(char* field, std::size_t size, const char* text) {
  std::strncpy(field, text, size - 1);
  field[size - 1] = '\0';
}

discovery::DeviceRecord Record(const char* model, const char* name, const char* mac, const char* ip,
                               const char* gateway) {
  discovery::DeviceRecord record{};
  Fill(record.model, sizeof record.model, model);
  Fill(record.deviceName, sizeof record.deviceName, name);
  Fill(record.mac, sizeof record.mac, mac);
  Fill(record.dhcp, sizeof record.dhcp, "Off");
  Fill(record.ip, sizeof record.ip, ip);
  Fill(record.subnet, sizeof record.subnet, "255.255.0.0");
  Fill(record.gateway, sizeof record.gateway, gateway);
  return record;
}

discovery::DeviceTable TwoDevices() {
  discovery::DeviceTable table;
  table.records[0] =
      Record("CX-100", "Gate, \"north\"", "00-1B-2C-00-00-01", "10.77.1.1", "255.255.255.255");
  table.records[1] = Record("ZD-KR270", "\xE6\x97\xA5\xFF\x1B[2J", "00:1B:2C:00:00:02", "10.77.1.2",
                            "10.77.0.254");
  table.count = 2;
  return table;
}

using devicelist::DeviceMark;

TEST(DeviceTableOutput, CsvQuotesAndShowsTheListCellsAndTheMarks) {
  EXPECT_EQ(
      "number,model,name,mac,dhcp,ip,mask,gateway,notes\r\n"
      "001,CX-100,\"Gate, \"\"north\"\"\",00:1B:2C:00:00:01,Off,10.77.1.1,255.255.0.0,,"
      "ip-conflict off-subnet\r\n"
      // A byte that is not UTF-8 becomes U+FFFD, as in the JSON: the file is valid UTF-8.
      "002,ZD-KR270,\xE6\x97\xA5\xEF\xBF\xBD\x1B[2J,00:1B:2C:00:00:02,Off,10.77.1.2,255.255.0.0,"
      "10.77.0.254,\r\n",
      FormatDeviceTableCsv(TwoDevices(), {{DeviceMark::IpConflict, DeviceMark::OffSubnet}, {}}));
  EXPECT_EQ("number,model,name,mac,dhcp,ip,mask,gateway,notes\r\n",
            FormatDeviceTableCsv(discovery::DeviceTable{}));
}

TEST(DeviceTableOutput, TextAlignsColumnsAndDefusesControlBytes) {
  // Only one list of marks for two rows: the second row gets no notes. The name column is sized in
  // screen columns, not bytes: the second name takes 2 + 4 + 4 + 3 = 13, the wide character
  // counting two, the same as Gate, "north".
  const std::string text =
      FormatDeviceTableText(TwoDevices(), text::kEnglish, {{DeviceMark::HostIp}});
  EXPECT_EQ(std::string::npos, text.find('\x1B'));
  EXPECT_NE(std::string::npos, text.find("\xE6\x97\xA5\\xFF\\x1B[2J"));
  // Every line starts its Model column at the same place.
  EXPECT_EQ(
      "No.  Model     Device Name    MAC Address        DHCP  IP Address  Subnet Mask  "
      "Default Gateway  Notes\n"
      "001  CX-100    Gate, \"north\"  00:1B:2C:00:00:01  Off   10.77.1.1   255.255.0.0  "
      "                 host-ip\n"
      "002  ZD-KR270  \xE6\x97\xA5\\xFF\\x1B[2J  00:1B:2C:00:00:02  Off   10.77.1.2   "
      "255.255.0.0  10.77.0.254\n",
      text);
}

// The Notes column speaks the user's language; the CSV keeps the codes.
TEST(DeviceTableOutput, NotesWordsFollowTheLanguageTheCsvKeepsTheCodes) {
  struct Case {
    std::vector<DeviceMark> marks;
    const char* english;
    const char* japanese;
  };
  const Case cases[] = {
      {{DeviceMark::IpConflict}, "ip-conflict", "IP重複"},
      {{DeviceMark::HostIp}, "host-ip", "PCのIP"},
      {{DeviceMark::OffSubnet}, "off-subnet", "サブネット外"},
      {{DeviceMark::InvalidIp}, "invalid-ip", "不正なIP"},
      {{DeviceMark::IpConflict, DeviceMark::OffSubnet},
       "ip-conflict off-subnet",
       "IP重複 サブネット外"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    // Takes the line after the header, without its newline. CSV lines end in \r\n, so there the \r
    // stays on, which the last check expects.
    const auto firstRow = [](const std::string& text) {
      const std::size_t start = text.find('\n') + 1;
      return text.substr(start, text.find('\n', start) - start);
    };
    // Columns are two spaces apart and codes one, so the two spaces in front show that the cell
    // holds nothing before these words.
    EXPECT_TRUE(firstRow(FormatDeviceTableText(TwoDevices(), text::kEnglish, {c.marks, {}}))
                    .ends_with(std::string("  ") + c.english));
    const std::string japanese =
        firstRow(FormatDeviceTableText(TwoDevices(), text::kJapanese, {c.marks, {}}));
    EXPECT_TRUE(japanese.ends_with(std::string("  ") + c.japanese)) << japanese;
    EXPECT_EQ(c.japanese, MarksText(c.marks, text::kJapanese));
    EXPECT_TRUE(firstRow(FormatDeviceTableCsv(TwoDevices(), {c.marks, {}}))
                    .ends_with(std::string(",") + c.english + "\r"));
  }
}

TEST(DeviceTableOutput, JsonShowsTheListValuesAndKeepsTheDevicesOwnTexts) {
  const Json devices = Json::parse(FormatDeviceTableJson(TwoDevices()));
  ASSERT_EQ(2u, devices.size());
  // raw holds a field only where the shown form differs from the device's: here the dashed MAC and
  // the gateway shown as empty.
  EXPECT_EQ(Json::parse(R"({"number": 1, "model": "CX-100", "name": "Gate, \"north\"",
      "mac": "00:1B:2C:00:00:01", "dhcp": "Off", "ip": "10.77.1.1", "mask": "255.255.0.0",
      "gateway": "", "marks": [], "raw": {"mac": "00-1B-2C-00-00-01", "gateway": "255.255.255.255"}})"),
            devices[0]);
  const std::string_view marked = R"(["host-ip","off-subnet"])";
  EXPECT_EQ(Json::parse(marked),
            Json::parse(FormatDeviceTableJson(
                TwoDevices(), {{}, {DeviceMark::HostIp, DeviceMark::OffSubnet}}))[1]["marks"]);
  // A name that is not UTF-8 still gives valid JSON, its bytes kept in raw.
  EXPECT_EQ("\xE6\x97\xA5\xEF\xBF\xBD\x1B[2J", devices[1]["name"]);
  // This MAC already had colons, so only the name is kept, as the hex of its bytes: E6 97 A5, FF,
  // 1B, then 5B 32 4A for [2J.
  EXPECT_EQ(Json::parse(R"({"name_hex": "E697A5FF1B5B324A"})"), devices[1]["raw"]);
  EXPECT_EQ(Json::array(), Json::parse(FormatDeviceTableJson(discovery::DeviceTable{})));
}

TEST(DeviceTableOutput, JsonKeysAreTheCsvHeader) {
  const Json device = DeviceJson(TwoDevices().records[0], 0);
  std::string keys;
  // Builds the header from the keys in the order they come out, so a reordered key fails as well
  // as a renamed one.
  for (const auto& [key, value] : device.items()) {
    // The marks are a list in JSON and one text of codes in CSV, named for the column.
    if (key != "raw") {
      keys += (keys.empty() ? "" : ",") + (key == "marks" ? std::string("notes") : key);
    }
  }
  EXPECT_EQ(keys + "\r\n", FormatDeviceTableCsv(discovery::DeviceTable{}));
}

}  // namespace
}  // namespace netlaro::cli
