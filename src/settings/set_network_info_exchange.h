#pragma once

#include <string_view>

#include "discovery/interface_table.h"
#include "platform/clock.h"
#include "platform/ipv4_address.h"
#include "platform/udp_socket.h"
#include "protocol/diagnostic_sink.h"

namespace netlaro::settings {

// How the exchange ended.
enum class ExchangeAnswer {
  Success,   // a device answered Success
  Failure,   // a device answered, but not Success: it refused the settings
  NoAnswer,  // no interface brought an answer, or the request could not be sent
};

// How long each interface may take to answer.
inline constexpr std::uint32_t kAnswerTimeoutMilliseconds = 2000;

// Sends `request` from a fresh socket on each interface of `interfaces` in
// table order (the one with address `firstAddress` first when it is there;
// 0.0.0.0 keeps the table order) and waits up to
// kAnswerTimeoutMilliseconds on each for a SetNetworkInfo answer, which ends the wait at once. The
// first interface that answers ends the exchange: true when the answer is a success. False with no
// interface, after a failed creation, mode switch, time-to-live, bind or send
// (no further interface is tried), or when no interface answered. Parser
// diagnostics go to `diagnostics`.
[[nodiscard]] bool ExchangeSetNetworkInfo(std::string_view request,
                                          const discovery::InterfaceTable& interfaces,
                                          platform::UdpSocketFactory& sockets,
                                          platform::Clock& clock,
                                          protocol::DiagnosticSink& diagnostics,
                                          platform::Ipv4Address firstAddress = {});

// The same exchange, saying whether a device answered and how.
[[nodiscard]] ExchangeAnswer ExchangeSetNetworkInfoAnswer(
    std::string_view request, const discovery::InterfaceTable& interfaces,
    platform::UdpSocketFactory& sockets, platform::Clock& clock,
    protocol::DiagnosticSink& diagnostics, platform::Ipv4Address firstAddress = {});

}  // namespace netlaro::settings
