#include "discovery/device_table.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "discovery/fixed_text.h"
#include "protocol/protocol_constants.h"
#include "protocol/reply_parser.h"

namespace netlaro::discovery {
namespace {

// The seven texts of one GetNetworkInfo reply, as received.
struct ReplyTexts {
  std::string_view model;
  std::string_view deviceName;
  std::string_view dhcp;
  std::string_view ip;
  std::string_view subnet;
  std::string_view gateway;
  std::string_view mac;
};

// A member's value up to its first zero byte; an absent member is empty.
std::string_view ParamText(const protocol::DeviceReply& reply, std::string_view key) {
  // An absent member and an empty one look the same from here on. Without a zero byte, find gives
  // npos and substr keeps the whole value.
  const std::string_view value = protocol::ParamValue(reply, key).value_or(std::string_view{});
  return value.substr(0, value.find('\0'));
}

bool StartsLikeReply(const std::uint8_t* bytes, std::size_t length) {
  // The null and length tests must precede the reads of bytes[0] and bytes[1]. A datagram refused
  // here never reaches the parser, so it causes no diagnostics.
  return bytes != nullptr && length >= 2 && bytes[0] == '{' && bytes[1] == '"';
}

bool HasRequiredTexts(const ReplyTexts& texts) {
  // The device name and gateway are not tested: a device that reports neither is still listed,
  // with those fields empty.
  return !texts.model.empty() && !texts.dhcp.empty() && !texts.ip.empty() &&
         !texts.subnet.empty() && !texts.mac.empty();
}

// A cut MAC or address would later name another device, so such a reply is
// dropped whole; a long model or name is only shown, so it is cut instead.
bool AddressTextsFit(const DeviceRecord& record, const ReplyTexts& texts) {
  return FitsField(record.mac, texts.mac) && FitsField(record.dhcp, texts.dhcp) &&
         FitsField(record.ip, texts.ip) && FitsField(record.subnet, texts.subnet) &&
         FitsField(record.gateway, texts.gateway);
}

bool IsListed(const DeviceTable& table, std::string_view ip, std::string_view mac) {
  for (const DeviceRecord& record : ListedDevices(table)) {
    if (StoredText(record.ip) == ip && StoredText(record.mac) == mac) {
      return true;
    }
  }
  return false;
}

// The record the next added device goes to, the table grown to hold it when
// needed; the caller has checked that the table is not full.
DeviceRecord& NextRecord(DeviceTable& table) {
  const auto next = static_cast<std::size_t>(table.count);
  if (next == table.records.size()) {
    // Doubling keeps a large search's copying to about the table's final size.
    table.records.resize(
        std::min(std::max<std::size_t>(next * 2, 1), static_cast<std::size_t>(table.Capacity())));
  }
  return table.records[next];
}

}  // namespace

void ClearDeviceTable(DeviceTable& table) {
  table.count = 0;
  std::fill(table.records.begin(), table.records.end(), DeviceRecord{});
}

void AddDeviceFromReply(DeviceTable& table, const std::uint8_t* bytes, std::size_t length,
                        protocol::DiagnosticSink& sink) {
  if (!StartsLikeReply(bytes, length)) {
    return;
  }
  protocol::DeviceReply reply;
  if (!protocol::ParseDeviceReply(bytes, length, reply, sink) ||
      !protocol::FunctionIs(reply, protocol::kFunctionGetNetworkInfo) ||
      !protocol::ResultIs(reply, protocol::kResultSuccess)) {
    return;
  }
  const ReplyTexts texts{
      .model = ParamText(reply, protocol::kParamModel),
      .deviceName = ParamText(reply, protocol::kParamDeviceName),
      .dhcp = ParamText(reply, protocol::kParamDhcp),
      .ip = ParamText(reply, protocol::kParamIp),
      .subnet = ParamText(reply, protocol::kParamSubnet),
      .gateway = ParamText(reply, protocol::kParamGateway),
      .mac = ParamText(reply, protocol::kParamMac),
  };
  if (table.count >= table.Capacity() || !HasRequiredTexts(texts)) {
    return;
  }
  // Only the fields' sizes are read: a refused reply grows nothing.
  static constexpr DeviceRecord kShape{};
  if (!AddressTextsFit(kShape, texts) || IsListed(table, texts.ip, texts.mac)) {
    return;
  }
  DeviceRecord& record = NextRecord(table);
  StoreText(record.model, texts.model);
  StoreText(record.deviceName, texts.deviceName);
  StoreText(record.dhcp, texts.dhcp);
  StoreText(record.ip, texts.ip);
  StoreText(record.subnet, texts.subnet);
  StoreText(record.gateway, texts.gateway);
  StoreText(record.mac, texts.mac);
  ++table.count;
}

// The model, mac and replyInterfaceAddress keep their values. Nothing here refuses a long text or
// looks for duplicates, so two records may end up with the same ip.
void UpdateDeviceRecord(DeviceTable& table, int index, std::string_view deviceName,
                        std::string_view dhcp, std::string_view ip, std::string_view subnet,
                        std::string_view gateway) {
  // Only a listed record can be the selected one.
  if (index < 0 || index >= table.count) {
    return;
  }
  DeviceRecord& record = table.records[static_cast<std::size_t>(index)];
  StoreText(record.deviceName, deviceName);
  StoreText(record.dhcp, dhcp);
  StoreText(record.ip, ip);
  StoreText(record.subnet, subnet);
  StoreText(record.gateway, gateway);
}

}  // namespace netlaro::discovery
