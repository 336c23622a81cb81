#include "discovery/search_counts.h"

#include <algorithm>

#include "discovery/fixed_text.h"
#include "protocol/protocol_constants.h"
#include "protocol/reply_parser.h"

namespace netlaro::discovery {
namespace {

// Keeps the parser's one diagnostic line: its wording names the failed rule.
class LastLineSink final : public protocol::DiagnosticSink {
 public:
  // Copies the text, so it stays readable after the parser returns; a later line replaces an
  // earlier one.
  void WriteLine(std::string_view line) override { line_ = line; }
  [[nodiscard]] const std::string& Line() const { return line_; }

 private:
  std::string line_;
};

// Tied to the parser's exact wording: the first test matches a prefix, the others the whole line.
// A reworded line, or none at all, comes out as Malformed.
DatagramRefusal ParserRefusal(std::string_view line) {
  if (line.starts_with("Parse Warn")) {
    return DatagramRefusal::TrailingBytes;
  }
  if (line == "Parse Error (Function)") {
    return DatagramRefusal::FunctionKey;
  }
  if (line == "Parse Error (Result)") {
    return DatagramRefusal::ResultKey;
  }
  if (line == "Parse Error (Return)") {
    return DatagramRefusal::ReturnKey;
  }
  return DatagramRefusal::Malformed;
}

// Cuts the value at its first NUL, as a C string would end: `AB\0CD` gives `AB`. Without a NUL,
// find gives npos and the whole value stays. An absent key gives an empty text, so callers treat
// absent and empty alike.
std::string_view ParamText(const protocol::DeviceReply& reply, std::string_view key) {
  const std::string_view value = protocol::ParamValue(reply, key).value_or(std::string_view{});
  return value.substr(0, value.find('\0'));
}

}  // namespace

// With no default label, a compiler can warn when a new enumerator lacks its case; the last return
// serves values outside the enumeration.
std::string_view RefusalCode(DatagramRefusal refusal) {
  switch (refusal) {
    case DatagramRefusal::TooLong:
      return "too-long";
    case DatagramRefusal::NotAReply:
      return "not-a-reply";
    case DatagramRefusal::Malformed:
      return "malformed";
    case DatagramRefusal::TrailingBytes:
      return "trailing-bytes";
    case DatagramRefusal::FunctionKey:
      return "function-key";
    case DatagramRefusal::ResultKey:
      return "result-key";
    case DatagramRefusal::ReturnKey:
      return "return-key";
    case DatagramRefusal::OtherFunction:
      return "other-function";
    case DatagramRefusal::NotSuccess:
      return "not-success";
    case DatagramRefusal::MissingText:
      return "missing-text";
    case DatagramRefusal::TextTooLong:
      return "text-too-long";
    case DatagramRefusal::Duplicate:
      return "duplicate";
    case DatagramRefusal::TableFull:
      return "table-full";
  }
  return "unknown";
}

void ClearSearchCounts(SearchCounts& counts) {
  counts.perInterface.fill(InterfaceCounts{});
}

DatagramRefusal ClassifyRefusedDatagram(const DeviceTable& table, const std::uint8_t* bytes,
                                        std::size_t length) {
  // The same tests as AddDeviceFromReply, in its order.
  if (bytes == nullptr || length < 2 || bytes[0] != '{' || bytes[1] != '"') {
    return DatagramRefusal::NotAReply;
  }
  protocol::DeviceReply reply;
  LastLineSink sink;
  if (!protocol::ParseDeviceReply(bytes, length, reply, sink)) {
    return ParserRefusal(sink.Line());
  }
  if (!protocol::FunctionIs(reply, protocol::kFunctionGetNetworkInfo)) {
    return DatagramRefusal::OtherFunction;
  }
  if (!protocol::ResultIs(reply, protocol::kResultSuccess)) {
    return DatagramRefusal::NotSuccess;
  }
  if (table.count >= table.Capacity()) {
    return DatagramRefusal::TableFull;
  }
  const std::string_view ip = ParamText(reply, protocol::kParamIp);
  const std::string_view mac = ParamText(reply, protocol::kParamMac);
  const std::string_view required[] = {ParamText(reply, protocol::kParamModel),
                                       ParamText(reply, protocol::kParamDhcp), ip,
                                       ParamText(reply, protocol::kParamSubnet), mac};
  if (std::ranges::any_of(required, [](std::string_view text) { return text.empty(); })) {
    return DatagramRefusal::MissingText;
  }
  const DeviceRecord& shape = table.records[0];
  if (!FitsField(shape.mac, mac) || !FitsField(shape.ip, ip) ||
      !FitsField(shape.dhcp, ParamText(reply, protocol::kParamDhcp)) ||
      !FitsField(shape.subnet, ParamText(reply, protocol::kParamSubnet)) ||
      !FitsField(shape.gateway, ParamText(reply, protocol::kParamGateway))) {
    return DatagramRefusal::TextTooLong;
  }
  return DatagramRefusal::Duplicate;
}

}  // namespace netlaro::discovery
