#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocol/diagnostic_sink.h"

namespace netlaro::testing {

// Keeps every diagnostic line for the test to read.
class RecordingSink final : public protocol::DiagnosticSink {
 public:
  void WriteLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

}  // namespace netlaro::testing
