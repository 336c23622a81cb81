// Feeds arbitrary datagrams to the reply parser and checks what it promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "protocol/diagnostic_sink.h"
#include "protocol/reply_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  netlaro::protocol::SilentSink sink;
  netlaro::protocol::DeviceReply reply;
  const bool parsed = netlaro::protocol::ParseDeviceReply(data, size, reply, sink);
  if (parsed != reply.valid) {
    std::abort();
  }
  // An invalid reply must show nothing through its lookups.
  if (!parsed && (netlaro::protocol::FunctionIs(reply, reply.function) ||
                  netlaro::protocol::HasParam(reply, "MAC"))) {
    std::abort();
  }
  return 0;
}
