#include "protocol/multicast_endpoint.h"

#include "protocol/protocol_constants.h"

namespace netlaro::protocol {

using platform::SocketStatus;

namespace {

// Call this straight after the step it reports on: LastError holds only the latest failure, so a
// later failing step would replace the number.
int ErrorNumberOf(const platform::UdpSocket& socket, SocketStatus status) {
  return status == SocketStatus::Ok ? 0 : socket.LastError();
}

}  // namespace

bool CreateEndpointSocket(MulticastEndpoint& endpoint, platform::UdpSocketFactory& factory) {
  endpoint.udpSocket = factory.CreateUdpSocket();
  return endpoint.udpSocket != nullptr;
}

EndpointSetup ConfigureEndpoint(MulticastEndpoint& endpoint, platform::Ipv4Address interfaceAddress,
                                EndpointFailurePolicy policy) {
  EndpointSetup setup;
  if (!endpoint.udpSocket) {
    return setup;
  }
  platform::UdpSocket& socket = *endpoint.udpSocket;
  const bool stopEarly = policy == EndpointFailurePolicy::StopAtFirstRequiredFailure;

  setup.nonBlocking = socket.SetNonBlocking();
  setup.errors.nonBlocking = ErrorNumberOf(socket, setup.nonBlocking);
  if (stopEarly && setup.nonBlocking != SocketStatus::Ok) {
    return setup;
  }
  setup.multicastTtl = socket.SetMulticastTtl(kMulticastTtl);
  setup.errors.multicastTtl = ErrorNumberOf(socket, setup.multicastTtl);
  if (stopEarly && setup.multicastTtl != SocketStatus::Ok) {
    return setup;
  }
  setup.bind = socket.Bind(interfaceAddress, kDevicePort);
  setup.errors.bind = ErrorNumberOf(socket, setup.bind);
  if (stopEarly && setup.bind != SocketStatus::Ok) {
    return setup;
  }
  endpoint.destination = SocketAddress{DeviceGroup, kDevicePort};
  endpoint.membership = MembershipRequest{ControllerGroup, interfaceAddress};
  setup.membership =
      socket.JoinGroup(endpoint.membership.group, endpoint.membership.interfaceAddress);
  setup.errors.membership = ErrorNumberOf(socket, setup.membership);
  return setup;
}

// Membership is left out on purpose: a failed join still counts as success here.
bool RequiredStepsSucceeded(const EndpointSetup& setup) {
  return setup.nonBlocking == SocketStatus::Ok && setup.multicastTtl == SocketStatus::Ok &&
         setup.bind == SocketStatus::Ok;
}

bool OpenMulticastEndpoint(MulticastEndpoint& endpoint, platform::UdpSocketFactory& factory,
                           platform::Ipv4Address interfaceAddress) {
  if (!CreateEndpointSocket(endpoint, factory)) {
    return false;
  }
  const EndpointSetup setup = ConfigureEndpoint(endpoint, interfaceAddress,
                                                EndpointFailurePolicy::StopAtFirstRequiredFailure);
  if (!RequiredStepsSucceeded(setup)) {
    endpoint.udpSocket.reset();
    return false;
  }
  return true;
}

SocketStatus SendRequest(MulticastEndpoint& endpoint, std::string_view request) {
  if (!endpoint.udpSocket) {
    return SocketStatus::Failed;
  }
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(request.data()),
                                            request.size());
  return endpoint.udpSocket->SendTo(bytes, endpoint.destination.address, endpoint.destination.port);
}

void CloseMulticastEndpoint(MulticastEndpoint& endpoint) {
  // This makes closing an unopened or already closed endpoint do nothing.
  if (!endpoint.udpSocket) {
    return;
  }
  // A failed drop does not keep the socket open.
  (void)endpoint.udpSocket->LeaveGroup(endpoint.membership.group,
                                       endpoint.membership.interfaceAddress);
  // The reset comes last because LeaveGroup needs the open socket.
  endpoint.udpSocket.reset();
}

}  // namespace netlaro::protocol
