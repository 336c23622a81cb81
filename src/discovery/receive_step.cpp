#include "discovery/receive_step.h"

#include <array>
#include <cstdint>
#include <span>

#include "discovery/fixed_text.h"
#include "discovery/interface_table.h"
#include "protocol/protocol_constants.h"

namespace netlaro::discovery {

namespace {

// Must run straight after AddDeviceFromReply, while the table is as that call left it. The
// refusal's enum value is the index into `refused`, so kDatagramRefusalKinds has to cover each
// enumerator.
void CountDatagram(InterfaceCounts& counts, const DeviceTable& devices, int countBefore,
                   const std::uint8_t* bytes, std::size_t length) {
  ++counts.datagramsReceived;
  if (devices.count > countBefore) {
    ++counts.devicesAccepted;
    return;
  }
  ++counts.refused[static_cast<std::size_t>(ClassifyRefusedDatagram(devices, bytes, length))];
}

}  // namespace

void TakeWaitingRepliesFromEveryInterface(InterfaceTable& interfaces, DeviceTable& devices,
                                          SearchCounts& counts,
                                          protocol::DiagnosticSink& diagnostics) {
  std::array<std::uint8_t, protocol::kReceiveBufferSize> buffer;
  int slot = -1;
  for (LocalInterface& entry : UsableInterfaces(interfaces)) {
    ++slot;
    protocol::MulticastEndpoint& endpoint = entry.endpoint;
    if (!endpoint.udpSocket) {
      continue;
    }
    for (int taken = 0; taken < kMaxDatagramsPerInterfacePerCycle; ++taken) {
      // Cleared each time, so nothing of an earlier datagram can be read as part of this one.
      buffer.fill(0);
      const platform::ReceivedDatagram received = endpoint.udpSocket->TakeWaitingDatagram(buffer);
      InterfaceCounts& interfaceCounts = counts.perInterface[static_cast<std::size_t>(slot)];
      if (received.kind == platform::ReceivedDatagram::Kind::Nothing) {
        break;
      }
      if (received.kind == platform::ReceivedDatagram::Kind::TooLong) {
        // Dropped: a reply cut to the buffer could read as a device it is not. Like a
        // failed receive, it ends this interface's turn; the next cycle reads on.
        ++interfaceCounts.datagramsReceived;
        ++interfaceCounts.refused[static_cast<std::size_t>(DatagramRefusal::TooLong)];
        break;
      }
      const int countBefore = devices.count;
      diagnostics.SetDatagramSource(entry.address, received.sender);
      AddDeviceFromReply(devices, buffer.data(), received.length, diagnostics);
      CountDatagram(interfaceCounts, devices, countBefore, buffer.data(), received.length);
      if (devices.count > countBefore) {
        devices.records[static_cast<std::size_t>(devices.count - 1)].replyInterfaceAddress =
            entry.address;
      }
    }
  }
}

void EnlargeReceiveQueues(InterfaceTable& interfaces) {
  for (LocalInterface& entry : UsableInterfaces(interfaces)) {
    if (entry.endpoint.udpSocket) {
      (void)entry.endpoint.udpSocket->SetReceiveBufferSize(kSearchReceiveBufferBytes);
    }
  }
}

bool WaitForRepliesOnEveryInterface(InterfaceTable& interfaces, platform::UdpSocketFactory& sockets,
                                    std::uint32_t timeoutMilliseconds) {
  std::array<platform::UdpSocket*, kMaxInterfaces> endpoints{};
  std::size_t count = 0;
  for (LocalInterface& entry : UsableInterfaces(interfaces)) {
    if (entry.endpoint.udpSocket) {
      endpoints[count++] = entry.endpoint.udpSocket.get();
    }
  }
  return sockets.WaitForDatagram(std::span(endpoints).first(count), timeoutMilliseconds);
}

}  // namespace netlaro::discovery
