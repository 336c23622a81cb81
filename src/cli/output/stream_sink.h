#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/ipv4_address.h"
#include "protocol/diagnostic_sink.h"

namespace netlaro::cli {

// The reply parser's diagnostics as lines on a stream (--verbose), each
// saying the interface that received the datagram and who sent it.
class StreamSink final : public protocol::DiagnosticSink {
 public:
  explicit StreamSink(std::ostream& stream) : stream_(stream) {}
  void WriteLine(std::string_view line) override { stream_ << source_ << line << std::endl; }
  void SetDatagramSource(platform::Ipv4Address interfaceAddress,
                         platform::Ipv4Address sender) override {
    source_ = "[on " + platform::IPv4ToText(interfaceAddress) + " from " +
              platform::IPv4ToText(sender) + "] ";
  }

 private:
  std::ostream& stream_;
  std::string source_;
};

}  // namespace netlaro::cli
