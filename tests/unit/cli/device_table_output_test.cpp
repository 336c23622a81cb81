#include "cli/device_table_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace netlaro::cli {
namespace {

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

TEST(DeviceTableOutput, CsvQuotesAndShowsTheListCells) {
  EXPECT_EQ(
      "No.,Model,Device Name,MAC Address,DHCP,IP Address,Subnet Mask,Default Gateway\r\n"
      "001,CX-100,\"Gate, \"\"north\"\"\",00:1B:2C:00:00:01,Off,10.77.1.1,255.255.0.0,\r\n"
      "002,ZD-KR270,\xE6\x97\xA5\xFF\x1B[2J,00:1B:2C:00:00:02,Off,10.77.1.2,255.255.0.0,"
      "10.77.0.254\r\n",
      FormatDeviceTableCsv(TwoDevices(), shell::kEnglish));
}

TEST(DeviceTableOutput, CsvOfAnEmptyTableIsItsHeader) {
  EXPECT_EQ(
      "No.,機種名,機器名,MACアドレス,DHCP,IPアドレス,サブネットマスク,デフォルトゲートウェイ\r\n",
      FormatDeviceTableCsv(discovery::DeviceTable{}, shell::kJapanese));
}

TEST(DeviceTableOutput, TextAlignsColumnsAndDefusesControlBytes) {
  const std::string text = FormatDeviceTableText(TwoDevices(), shell::kEnglish);
  EXPECT_EQ(std::string::npos, text.find('\x1B'));
  EXPECT_NE(std::string::npos, text.find("\xE6\x97\xA5\\xFF\\x1B[2J"));
  // Every line starts its Model column at the same place.
  EXPECT_EQ(
      "No.  Model     Device Name    MAC Address        DHCP  IP Address  Subnet Mask  "
      "Default Gateway\n"
      "001  CX-100    Gate, \"north\"  00:1B:2C:00:00:01  Off   10.77.1.1   255.255.0.0\n"
      "002  ZD-KR270  \xE6\x97\xA5\\xFF\\x1B[2J  00:1B:2C:00:00:02  Off   10.77.1.2   "
      "255.255.0.0  10.77.0.254\n",
      text);
}

TEST(DeviceTableOutput, JsonKeepsStoredTextsAndStaysValid) {
  EXPECT_EQ(
      "[\n"
      "  {\"model\": \"CX-100\", \"deviceName\": \"Gate, \\\"north\\\"\", \"mac\": "
      "\"00-1B-2C-00-00-01\", \"dhcp\": \"Off\", \"ip\": \"10.77.1.1\", \"subnet\": "
      "\"255.255.0.0\", \"gateway\": \"255.255.255.255\"},\n"
      "  {\"model\": \"ZD-KR270\", \"deviceName\": \"\xE6\x97\xA5\\ufffd\\u001B[2J\", \"mac\": "
      "\"00:1B:2C:00:00:02\", \"dhcp\": \"Off\", \"ip\": \"10.77.1.2\", \"subnet\": "
      "\"255.255.0.0\", \"gateway\": \"10.77.0.254\"}\n"
      "]\n",
      FormatDeviceTableJson(TwoDevices()));
  EXPECT_EQ("[]\n", FormatDeviceTableJson(discovery::DeviceTable{}));
}

TEST(DeviceTableOutput, JsonLiteralRejectsEveryMalformedUtf8Form) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xC0\xAF", "\"\\ufffd\\ufffd\""},                        // overlong encoding of '/'
      {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},             // a surrogate
      {"\xE6\x97", "\"\\ufffd\\ufffd\""},                        // cut short
      {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // beyond U+10FFFF
      {"a\\b\n", "\"a\\\\b\\u000A\""},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},  // a valid four-byte sequence
  };
  for (const auto& [bytes, literal] : cases) {
    SCOPED_TRACE(literal);
    EXPECT_EQ(literal, JsonStringLiteral(bytes));
  }
}

}  // namespace
}  // namespace netlaro::cli
