#include "settings/device_query.h"

#include <algorithm>
#include <array>
#include <vector>

#include "discovery/fixed_text.h"
#include "discovery/interface_table.h"
#include "protocol/multicast_endpoint.h"
#include "protocol/protocol_constants.h"
#include "settings/address_clash.h"

namespace netlaro::settings {
namespace {

constexpr std::size_t kReceiveBufferSize = 2048;
// Every device on the links answers a query, so each wait takes what is waiting.
constexpr int kDatagramsPerWait = 256;

}  // namespace

std::optional<discovery::DeviceRecord> AskDeviceSettings(
    const QueryServices& services, std::string_view mac, platform::Ipv4Address firstAddress,
    std::uint32_t timeoutMilliseconds,
    const std::function<bool(const discovery::DeviceRecord&)>& enough) {
  std::vector<protocol::MulticastEndpoint> endpoints;
  std::vector<platform::Ipv4Address> addresses;
  for (const discovery::LocalInterface& entry : discovery::UsableInterfaces(services.interfaces)) {
    addresses.push_back(entry.address);
  }
  std::stable_partition(addresses.begin(), addresses.end(),
                        [firstAddress](platform::Ipv4Address address) {
                          return !firstAddress.IsZero() && address == firstAddress;
                        });
  std::vector<platform::UdpSocket*> waitOn;
  std::vector<platform::Ipv4Address> endpointAddresses;
  for (const platform::Ipv4Address address : addresses) {
    protocol::MulticastEndpoint endpoint;
    if (!protocol::OpenMulticastEndpoint(endpoint, services.sockets, address)) {
      continue;
    }
    if (protocol::SendRequest(endpoint, protocol::kGetNetworkInfoRequest) !=
        platform::SocketStatus::Ok) {
      protocol::CloseMulticastEndpoint(endpoint);
      continue;
    }
    waitOn.push_back(endpoint.udpSocket.get());
    endpointAddresses.push_back(address);
    endpoints.push_back(std::move(endpoint));
  }

  std::optional<discovery::DeviceRecord> last;
  const std::uint64_t start = services.clock.NowMilliseconds();
  std::array<std::uint8_t, kReceiveBufferSize> buffer{};
  bool done = waitOn.empty();
  while (!done) {
    const std::uint64_t elapsed = services.clock.NowMilliseconds() - start;
    if (elapsed >= timeoutMilliseconds) {
      break;
    }
    (void)services.sockets.WaitForDatagram(
        waitOn, static_cast<std::uint32_t>(timeoutMilliseconds - elapsed));
    for (std::size_t i = 0; i < endpoints.size() && !done; ++i) {
      for (int taken = 0; taken < kDatagramsPerWait && !done; ++taken) {
        buffer.fill(0);
        const std::optional<std::size_t> received = endpoints[i].udpSocket->ReceiveNoWait(buffer);
        if (!received) {
          break;
        }
        // The table's own reading of a reply: the same texts a search would list.
        discovery::DeviceTable one(1);
        discovery::AddDeviceFromReply(one, buffer.data(), *received, services.diagnostics);
        if (one.count == 0 || !SameMac(discovery::StoredText(one.records[0].mac), mac)) {
          continue;
        }
        one.records[0].replyInterfaceAddress = endpointAddresses[i];
        last = one.records[0];
        done = enough(*last);
      }
    }
  }
  for (protocol::MulticastEndpoint& endpoint : endpoints) {
    protocol::CloseMulticastEndpoint(endpoint);
  }
  return last;
}

}  // namespace netlaro::settings
