#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/ipv4_address.h"
#include "platform/socket_status.h"
#include "platform/udp_socket.h"

namespace netlaro::protocol {

// IPv4 socket address: the port in host order.
struct SocketAddress {
  platform::Ipv4Address address{};
  std::uint16_t port = 0;
};

// A multicast membership: the group and the local interface's address.
struct MembershipRequest {
  platform::Ipv4Address group{};
  platform::Ipv4Address interfaceAddress{};
};

// The endpoint through which one local interface sends requests and receives
// replies. A null udpSocket means there is none.
struct MulticastEndpoint {
  std::unique_ptr<platform::UdpSocket> udpSocket;
  SocketAddress destination;
  MembershipRequest membership;
};

// What each step of the configuration phase reported.
struct EndpointSetup {
  platform::SocketStatus nonBlocking = platform::SocketStatus::Failed;
  platform::SocketStatus multicastTtl = platform::SocketStatus::Failed;
  platform::SocketStatus bind = platform::SocketStatus::Failed;
  platform::SocketStatus membership = platform::SocketStatus::Failed;
  // The system's error number of each failed step (UdpSocket::LastError);
  // 0 for a step that succeeded, did not run, or failed with none.
  struct ErrorNumbers {
    int nonBlocking = 0;
    int multicastTtl = 0;
    int bind = 0;
    int membership = 0;
  } errors;
};

// How the configuration phase treats a failed step.
enum class EndpointFailurePolicy {
  // Run every step whatever happens (the search keeps such an endpoint in use).
  RunEveryStep,
  // Stop at the first failure of the non-blocking, time-to-live or bind step
  // (the settings exchange gives up on that endpoint); the later steps stay Failed.
  StopAtFirstRequiredFailure,
};

// Opening an endpoint, first phase: create the socket. Answers false, leaving
// udpSocket null, when the system cannot create one.
[[nodiscard]] bool CreateEndpointSocket(MulticastEndpoint& endpoint,
                                        platform::UdpSocketFactory& factory);

// Opening an endpoint, second phase, in this order: non-blocking mode;
// multicast time-to-live 1; bind to port 80 of interfaceAddress; destination
// DeviceGroup port 80; join ControllerGroup on interfaceAddress.
EndpointSetup ConfigureEndpoint(MulticastEndpoint& endpoint, platform::Ipv4Address interfaceAddress,
                                EndpointFailurePolicy policy);

// Both phases for a caller that works on one interface at a time: answers true
// only when the socket was created and its non-blocking, time-to-live and bind
// steps succeeded (a failed join is ignored); otherwise the socket is closed.
[[nodiscard]] bool OpenMulticastEndpoint(MulticastEndpoint& endpoint,
                                         platform::UdpSocketFactory& factory,
                                         platform::Ipv4Address interfaceAddress);

// True when every step that the settings exchange needs succeeded.
[[nodiscard]] bool RequiredStepsSucceeded(const EndpointSetup& setup);

// Sends one request, exactly the bytes of its text, to the endpoint's destination.
[[nodiscard]] platform::SocketStatus SendRequest(MulticastEndpoint& endpoint,
                                                 std::string_view request);

// Drops the membership (a failure is ignored) and closes the socket.
void CloseMulticastEndpoint(MulticastEndpoint& endpoint);

}  // namespace netlaro::protocol
