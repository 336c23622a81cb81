#include "protocol/diagnostic_sink.h"

#include <cstdio>

namespace netlaro::protocol {

void StandardOutputSink::WriteLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

DiagnosticSink& DefaultDiagnosticSink() {
  // Stateless, so sharing one between threads is safe.
  static StandardOutputSink sink;
  return sink;
}

}  // namespace netlaro::protocol
