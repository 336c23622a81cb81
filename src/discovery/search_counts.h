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

// Why the search did not list a datagram it received. The parser's own
// reasons come first; then the reasons of the device table.
enum class DatagramRefusal {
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
inline constexpr std::size_t kDatagramRefusalKinds = 12;

// The stable code of a refusal, as scripts see it, e.g. "not-a-reply", "duplicate".
[[nodiscard]] std::string_view RefusalCode(DatagramRefusal refusal);

// What one interface's endpoint did during a search.
struct InterfaceCounts {
  int requestsSent = 0;    // requests the system took
  int requestsFailed = 0;  // requests the system refused
  platform::SocketStatus lastSendFailure = platform::SocketStatus::Ok;
  int datagramsReceived = 0;
  int devicesAccepted = 0;
  std::array<int, kDatagramRefusalKinds> refused{};
};

// Where a listed device's first accepted reply came from. Fixed texts, so
// that the search allocates nothing per device.
struct ReplySource {
  char ip[sizeof(DeviceRecord::ip)];    // the record's ip text when it was added
  char mac[sizeof(DeviceRecord::mac)];  // the record's mac text
  int interfaceSlot;                    // index into the search's InterfaceTable entries
};

// Counted by the search as it runs, for a report; the search itself never
// reads them. Kept beside the device table so that its records stay as they are.
struct SearchCounts {
  std::array<InterfaceCounts, kMaxInterfaces> perInterface{};
  // One entry per device added, in the order the devices were added.
  std::vector<ReplySource> replySources;
};

// Empties the counts, keeping room for `deviceCapacity` sources so that the
// search allocates nothing per device.
void ClearSearchCounts(SearchCounts& counts, std::size_t deviceCapacity);

// The InterfaceTable slot of the interface on which the device with these ip
// and mac texts (as stored in its record) first answered, or nothing when the
// search did not add such a device. Sorting the table does not change it.
[[nodiscard]] std::optional<int> ReplyInterfaceSlot(const SearchCounts& counts, std::string_view ip,
                                                    std::string_view mac);

// Why AddDeviceFromReply refused the datagram: call it only after a refusal,
// with the table as that call left it. Parses again, silently.
[[nodiscard]] DatagramRefusal ClassifyRefusedDatagram(const DeviceTable& table,
                                                      const std::uint8_t* bytes,
                                                      std::size_t length);

}  // namespace netlaro::discovery
