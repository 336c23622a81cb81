/*
 * Fills the "%s" marks of a request format, left to right, with the caller's six texts, and gives
 * none when a text could not stand between quotes or the result is too long.
 */
#include "protocol/requests.h"

#include <algorithm>
#include <array>

#include "protocol/protocol_constants.h"

namespace netlaro::protocol {
namespace {

bool SafeInsideQuotes(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    // A plain char may be signed: bytes from 0x80 up would then count as below 0x20 and be
    // refused.
    const auto byte = static_cast<unsigned char>(c);
    return c == '"' || c == '\\' || byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace

std::optional<std::string> ComposeSetNetworkInfoRequest(const SetNetworkInfoValues& values) {
  const std::array<std::string_view, 6> inserted = {values.deviceName, values.dhcp,    values.ip,
                                                    values.subnet,     values.gateway, values.mac};
  std::string request;
  request.reserve(kRequestBufferSize);
  std::size_t next = 0;
  std::string_view format = kSetNetworkInfoFormat;
  for (std::size_t position = format.find("%s"); position != std::string_view::npos;
       position = format.find("%s")) {
    if (next == inserted.size() || !SafeInsideQuotes(inserted[next])) {
      return std::nullopt;
    }
    request.append(format.substr(0, position));
    request.append(inserted[next++]);
    // Cutting off the mark before the next search keeps a "%s" inside an inserted value from being
    // taken for a mark.
    format.remove_prefix(position + 2);
  }
  request.append(format);
  if (request.size() + 1 > kRequestBufferSize) {
    return std::nullopt;
  }
  return request;
}

}  // namespace netlaro::protocol
