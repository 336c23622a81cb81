#pragma once

#include <string_view>

#include "platform/ipv4_address.h"

namespace netlaro::protocol {

// Where the reply parser's diagnostic lines go. One call is one line, given
// without its line feed.
class DiagnosticSink {
 public:
  virtual ~DiagnosticSink() = default;
  virtual void WriteLine(std::string_view line) = 0;
  // Where the lines that follow come from: a datagram from `sender` received
  // on the interface whose address is `interfaceAddress` (either 0.0.0.0 when
  // not known). A sink that does not say it ignores it.
  virtual void SetDatagramSource(platform::Ipv4Address /*interfaceAddress*/,
                                 platform::Ipv4Address /*sender*/) {}
};

// Writes each line to standard output, ends it with a line feed and flushes.
class StandardOutputSink final : public DiagnosticSink {
 public:
  void WriteLine(std::string_view line) override;
};

// Drops every line.
class SilentSink final : public DiagnosticSink {
 public:
  void WriteLine(std::string_view) override {}
};

// The sink the system uses unless a front end chooses another: standard output.
DiagnosticSink& DefaultDiagnosticSink();

}  // namespace netlaro::protocol
