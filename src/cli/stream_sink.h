#pragma once

#include <ostream>
#include <string_view>

#include "protocol/diagnostic_sink.h"

namespace netlaro::cli {

// The reply parser's diagnostics as lines on a stream (--verbose).
class StreamSink final : public protocol::DiagnosticSink {
 public:
  explicit StreamSink(std::ostream& stream) : stream_(stream) {}
  void WriteLine(std::string_view line) override { stream_ << line << std::endl; }

 private:
  std::ostream& stream_;
};

}  // namespace netlaro::cli
