#include "settings/set_network_info_exchange.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "discovery/interface_table.h"
#include "protocol/multicast_endpoint.h"
#include "protocol/reply_parser.h"

namespace netlaro::settings {
namespace {

constexpr std::size_t kReceiveBufferSize = 2048;

// Unanswered is the one outcome that lets the loop go on to the next interface; Answered and
// Failed both end the exchange.
enum class InterfaceOutcome { Unanswered, Answered, Failed };

struct InterfaceResult {
  InterfaceOutcome outcome = InterfaceOutcome::Unanswered;
  // Has a meaning only beside Answered; the other outcomes leave it false.
  bool success = false;
};

// Waits on one open endpoint for the answer: the wait ends as soon as a
// datagram arrives, and every datagram waiting is looked at, until a
// SetNetworkInfo answer comes or the interface's time is up.
InterfaceResult AwaitAnswer(protocol::MulticastEndpoint& endpoint,
                            platform::UdpSocketFactory& sockets, platform::Clock& clock,
                            protocol::DiagnosticSink& diagnostics) {
  std::array<std::uint8_t, kReceiveBufferSize> buffer{};
  platform::UdpSocket* const waitOn[] = {endpoint.udpSocket.get()};
  const std::uint64_t start = clock.NowMilliseconds();
  for (;;) {
    // Cleared on each pass so that the tail of a longer datagram does not remain behind a shorter
    // one.
    buffer.fill(0);
    // Reading comes before the time check, so a datagram that arrives during the last wait is
    // still looked at once before the interface is given up. An empty read simply falls through to
    // that check.
    const std::optional<std::size_t> received = endpoint.udpSocket->ReceiveNoWait(buffer);
    if (received) {
      protocol::DeviceReply reply;
      if (protocol::ParseDeviceReply(buffer.data(), *received, reply, diagnostics) &&
          protocol::FunctionIs(reply, "SetNetworkInfo")) {
        // A SetNetworkInfo answer with another result is still an answer: it ends the wait with
        // success false, which becomes Failure rather than NoAnswer.
        return InterfaceResult{InterfaceOutcome::Answered, protocol::ResultIs(reply, "Success")};
      }
    }
    // Checked after every datagram too, so that a flood of others cannot hold the wait.
    const std::uint64_t elapsed = clock.NowMilliseconds() - start;
    // Past this test elapsed is below the limit, so the subtraction for the next wait cannot wrap
    // and gives 1 to 2000 ms: after 1500 ms, 500 remain.
    if (elapsed >= kAnswerTimeoutMilliseconds) {
      return InterfaceResult{};
    }
    (void)sockets.WaitForDatagram(waitOn,
                                  static_cast<std::uint32_t>(kAnswerTimeoutMilliseconds - elapsed));
  }
}

InterfaceResult ExchangeOnInterface(std::string_view request, platform::Ipv4Address address,
                                    platform::UdpSocketFactory& sockets, platform::Clock& clock,
                                    protocol::DiagnosticSink& diagnostics) {
  protocol::MulticastEndpoint endpoint;
  if (!protocol::CreateEndpointSocket(endpoint, sockets)) {
    return InterfaceResult{InterfaceOutcome::Failed, false};
  }
  const protocol::EndpointSetup setup = protocol::ConfigureEndpoint(
      endpoint, address, protocol::EndpointFailurePolicy::StopAtFirstRequiredFailure);
  if (!protocol::RequiredStepsSucceeded(setup)) {
    endpoint.udpSocket.reset();
    return InterfaceResult{InterfaceOutcome::Failed, false};
  }
  if (protocol::SendRequest(endpoint, request) != platform::SocketStatus::Ok) {
    protocol::CloseMulticastEndpoint(endpoint);
    return InterfaceResult{InterfaceOutcome::Failed, false};
  }
  const InterfaceResult result = AwaitAnswer(endpoint, sockets, clock, diagnostics);
  protocol::CloseMulticastEndpoint(endpoint);
  return result;
}

}  // namespace

bool ExchangeSetNetworkInfo(std::string_view request, const discovery::InterfaceTable& interfaces,
                            platform::UdpSocketFactory& sockets, platform::Clock& clock,
                            protocol::DiagnosticSink& diagnostics,
                            platform::Ipv4Address firstAddress) {
  return ExchangeSetNetworkInfoAnswer(request, interfaces, sockets, clock, diagnostics,
                                      firstAddress) == ExchangeAnswer::Success;
}

ExchangeAnswer ExchangeSetNetworkInfoAnswer(std::string_view request,
                                            const discovery::InterfaceTable& interfaces,
                                            platform::UdpSocketFactory& sockets,
                                            platform::Clock& clock,
                                            protocol::DiagnosticSink& diagnostics,
                                            platform::Ipv4Address firstAddress) {
  const auto entries = discovery::UsableInterfaces(interfaces);
  std::vector<const discovery::LocalInterface*> order;
  for (const discovery::LocalInterface& entry : entries) {
    order.push_back(&entry);
  }
  // The interface the device answered on comes first; the others keep their order.
  std::stable_partition(order.begin(), order.end(),
                        [firstAddress](const discovery::LocalInterface* entry) {
                          return !firstAddress.IsZero() && entry->address == firstAddress;
                        });
  for (const discovery::LocalInterface* entry : order) {
    const InterfaceResult result =
        ExchangeOnInterface(request, entry->address, sockets, clock, diagnostics);
    if (result.outcome == InterfaceOutcome::Answered) {
      return result.success ? ExchangeAnswer::Success : ExchangeAnswer::Failure;
    }
    if (result.outcome == InterfaceOutcome::Failed) {
      return ExchangeAnswer::NoAnswer;
    }
  }
  return ExchangeAnswer::NoAnswer;
}

}  // namespace netlaro::settings
