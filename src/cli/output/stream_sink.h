#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "devicelist/ipv4_text.h"
#include "protocol/byte_order.h"
#include "protocol/diagnostic_sink.h"

namespace netlaro::cli {

// The reply parser's diagnostics as lines on a stream (--verbose), each
// saying the interface that received the datagram and who sent it.
class StreamSink final : public protocol::DiagnosticSink {
 public:
  explicit StreamSink(std::ostream& stream) : stream_(stream) {}
  void WriteLine(std::string_view line) override { stream_ << source_ << line << std::endl; }
  void SetDatagramSource(std::uint32_t interfaceAddress, std::uint32_t sender) override {
    source_ = "[on " + Dotted(interfaceAddress) + " from " + Dotted(sender) + "] ";
  }

 private:
  static std::string Dotted(std::uint32_t networkOrder) {
    return devicelist::FormatDottedIpv4(protocol::NetworkToHost32(networkOrder));
  }

  std::ostream& stream_;
  std::string source_;
};

}  // namespace netlaro::cli
