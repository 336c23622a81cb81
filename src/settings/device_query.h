#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "discovery/device_table.h"
#include "discovery/interface_table.h"
#include "platform/clock.h"
#include "platform/ipv4_address.h"
#include "platform/udp_socket.h"
#include "protocol/diagnostic_sink.h"

namespace netlaro::settings {

// What the services of one query are.
struct QueryServices {
  const discovery::InterfaceTable& interfaces;
  platform::UdpSocketFactory& sockets;
  platform::Clock& clock;
  protocol::DiagnosticSink& diagnostics;
};

// Asks the device with MAC `mac` for its current settings: one GetNetworkInfo
// request on every interface of the table, the one with address
// `firstAddress` (0.0.0.0 for none) first, then the others in
// their order, and waits for answers until `enough` accepts one of that
// device's answers or `timeoutMilliseconds` have passed. Every device on the
// links answers; only that MAC's answers count. Answers the device's last
// answer (its record, replyInterfaceAddress set to the interface it came on),
// or none when it did not answer. An answer ends the wait at once.
[[nodiscard]] std::optional<discovery::DeviceRecord> AskDeviceSettings(
    const QueryServices& services, std::string_view mac, platform::Ipv4Address firstAddress,
    std::uint32_t timeoutMilliseconds,
    const std::function<bool(const discovery::DeviceRecord&)>& enough);

}  // namespace netlaro::settings
