#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "discovery/device_table.h"
#include "discovery/interface_table.h"
#include "platform/socket_status.h"

namespace netlaro::discovery {

// Why the search did not list a datagram it received. A datagram too long to
// read comes first; then the parser's own reasons; then those of the device table.
enum class DatagramRefusal {
  TooLong,        // longer than the receive buffer: thrown away unread
  NotAReply,      // does not begin with {" : not a reply of this protocol
  Malformed,      // the parser stopped at a byte that does not fit its grammar
  TrailingBytes,  // bytes after the reply's closing brace
  FunctionKey,    // the first key is not "Function"
  ResultKey,      // the second key is not "Result"
  ReturnKey,      // a third member that is not a "Return" object
  OtherFunction,  // a reply, but not to GetNetworkInfo
  NotSuccess,     // a GetNetworkInfo reply whose Result is not "Success"
  MissingText,    // model, DHCP, IP, subnet or MAC absent or empty
  TextTooLong,    // an address or MAC text longer than its field
  Duplicate,      // a device already listed (same IP and MAC)
  TableFull,      // the device table holds as many devices as it can
};
inline constexpr std::size_t kDatagramRefusalKinds = 13;

// The stable code of a refusal, as scripts see it, e.g. "not-a-reply", "duplicate".
[[nodiscard]] std::string_view RefusalCode(DatagramRefusal refusal);

// What one interface's endpoint did during a search.
struct InterfaceCounts {
  int requestsSent = 0;    // requests the system took
  int requestsFailed = 0;  // requests the system refused
  platform::SocketStatus lastSendFailure = platform::SocketStatus::Ok;
  int lastSendError = 0;  // its system error number (UdpSocket::LastError), 0 for none
  int datagramsReceived = 0;
  int devicesAccepted = 0;
  std::array<int, kDatagramRefusalKinds> refused{};
};

// Counted by the search as it runs, for a report; the search itself never
// reads them. Kept beside the device table so that its records stay as they are.
struct SearchCounts {
  std::array<InterfaceCounts, kMaxInterfaces> perInterface{};
};

// Empties the counts.
void ClearSearchCounts(SearchCounts& counts);

// Why AddDeviceFromReply refused the datagram: call it only after a refusal,
// with the table as that call left it. Parses again, silently.
[[nodiscard]] DatagramRefusal ClassifyRefusedDatagram(const DeviceTable& table,
                                                      const std::uint8_t* bytes,
                                                      std::size_t length);

}  // namespace netlaro::discovery
