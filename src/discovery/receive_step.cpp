#include "discovery/receive_step.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "discovery/valid_entries.h"
#include "protocol/protocol_constants.h"

namespace netlaro::discovery {

void TakeWaitingRepliesFromEveryInterface(InterfaceTable& interfaces, DeviceTable& devices,
                                          protocol::DiagnosticSink& diagnostics) {
  std::array<std::uint8_t, protocol::kReceiveBufferSize> buffer;
  for (LocalInterface& entry : ValidEntries(interfaces)) {
    protocol::MulticastEndpoint& endpoint = entry.endpoint;
    if (!endpoint.udpSocket) {
      continue;
    }
    for (int taken = 0; taken < kMaxDatagramsPerInterfacePerCycle; ++taken) {
      // Cleared each time, so nothing of an earlier datagram can be read as part of this one.
      buffer.fill(0);
      const std::optional<std::size_t> received = endpoint.udpSocket->ReceiveNoWait(buffer);
      if (!received) {
        break;
      }
      const int listedBefore = devices.count;
      AddDeviceFromReply(devices, buffer.data(), *received, diagnostics);
      if (devices.count > listedBefore) {
        devices.records[static_cast<std::size_t>(devices.count - 1)].replyInterfaceAddress =
            entry.address;
      }
    }
  }
}

void EnlargeReceiveQueues(InterfaceTable& interfaces) {
  for (LocalInterface& entry : ValidEntries(interfaces)) {
    if (entry.endpoint.udpSocket) {
      (void)entry.endpoint.udpSocket->SetReceiveBufferSize(kSearchReceiveBufferBytes);
    }
  }
}

bool WaitForRepliesOnEveryInterface(InterfaceTable& interfaces, platform::UdpSocketFactory& sockets,
                                    std::uint32_t timeoutMilliseconds) {
  std::array<platform::UdpSocket*, kMaxInterfaces> endpoints{};
  std::size_t count = 0;
  for (LocalInterface& entry : ValidEntries(interfaces)) {
    if (entry.endpoint.udpSocket) {
      endpoints[count++] = entry.endpoint.udpSocket.get();
    }
  }
  return sockets.WaitForDatagram(std::span(endpoints).first(count), timeoutMilliseconds);
}

}  // namespace netlaro::discovery
