#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/diagnostic_sink.h"

namespace netlaro::protocol {

// One parsed device reply. Texts are the datagram's bytes as they stand.
// Callers read it only through the lookups below, which answer false or none
// unless the whole datagram matched the grammar.
struct DeviceReply {
  bool valid = false;
  std::string function;
  std::string result;
  std::map<std::string, std::string, std::less<>>
      params;  // members of "Return"; first value of a key wins
};

// Parses `length` bytes at `bytes` into `reply`, which is reset first. Nothing
// at or beyond bytes + length is read; the bytes need not be zero-terminated.
// Answers true exactly when the reply is valid. A null `bytes` fails at once
// without a diagnostic; every other failure writes one line to `sink`.
[[nodiscard]] bool ParseDeviceReply(const std::uint8_t* bytes, std::size_t length,
                                    DeviceReply& reply,
                                    DiagnosticSink& sink = DefaultDiagnosticSink());

[[nodiscard]] bool FunctionIs(const DeviceReply& reply, std::string_view text);
[[nodiscard]] bool ResultIs(const DeviceReply& reply, std::string_view text);
[[nodiscard]] bool HasParam(const DeviceReply& reply, std::string_view key);
// The value of `key`, or none; callers take none as an empty text.
[[nodiscard]] std::optional<std::string_view> ParamValue(const DeviceReply& reply,
                                                         std::string_view key);

}  // namespace netlaro::protocol
