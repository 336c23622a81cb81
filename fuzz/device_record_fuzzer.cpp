// Feeds arbitrary datagrams to the device table and checks its invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "discovery/device_table.h"
#include "protocol/diagnostic_sink.h"

namespace {

// The search stops at the field's size, so a field without a terminator is reported instead of
// being read past its end.
bool ZeroTerminated(const char* field, std::size_t size) {
  return std::memchr(field, '\0', size) != nullptr;
}

bool RecordIsSound(const netlaro::discovery::DeviceRecord& r) {
  const bool terminated =
      ZeroTerminated(r.model, sizeof r.model) &&
      ZeroTerminated(r.deviceName, sizeof r.deviceName) && ZeroTerminated(r.mac, sizeof r.mac) &&
      ZeroTerminated(r.dhcp, sizeof r.dhcp) && ZeroTerminated(r.ip, sizeof r.ip) &&
      ZeroTerminated(r.subnet, sizeof r.subnet) && ZeroTerminated(r.gateway, sizeof r.gateway);
  // The device name and the gateway may be empty; they only need their terminator.
  return terminated && r.model[0] != '\0' && r.mac[0] != '\0' && r.dhcp[0] != '\0' &&
         r.ip[0] != '\0' && r.subnet[0] != '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  netlaro::protocol::SilentSink sink;
  auto table = std::make_unique<netlaro::discovery::DeviceTable>();
  // The same datagram twice: the second must be taken as a duplicate.
  netlaro::discovery::AddDeviceFromReply(*table, data, size, sink);
  // One datagram can add at most one record, so this is 0 or 1, and the second call must leave it
  // as it is.
  const int count = table->count;
  netlaro::discovery::AddDeviceFromReply(*table, data, size, sink);
  if (count > 1 || table->count != count) {
    std::abort();
  }
  // With a count of 0 the datagram was turned down and no record exists to look at.
  if (count == 1 && !RecordIsSound(table->records[0])) {
    std::abort();
  }
  return 0;
}
