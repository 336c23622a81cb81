#pragma once

#include <cstdint>

#include "discovery/device_table.h"
#include "discovery/interface_table.h"
#include "platform/udp_socket.h"
#include "protocol/diagnostic_sink.h"

namespace netlaro::discovery {

// A cycle takes at most this many datagrams from one interface, so that a
// flood cannot hold up the schedule or Cancel.
inline constexpr int kMaxDatagramsPerInterfacePerCycle = 256;

// One polling cycle's receive step: for every interface of the table, in table
// order, takes the datagrams waiting at its endpoint without waiting (up to the
// limit above) and gives each to AddDeviceFromReply.
//
// Taking only one datagram per interface per cycle lost devices: a rack of 255
// devices answering within 50 ms overran the socket's receive buffer while the
// loop read one reply every 10 ms (or every timer tick on Windows).
void TakeWaitingRepliesFromEveryInterface(InterfaceTable& interfaces, DeviceTable& devices,
                                          protocol::DiagnosticSink& diagnostics);

// The pause between two cycles: waits until a datagram is waiting at the
// endpoint of any interface of the table, or `timeoutMilliseconds` have passed.
//
// A blind pause lost devices: 255 devices answering at the same instant
// overflow an endpoint's receive queue within one 10 ms sleep, and because
// they answer in the same order every time, the same ones are lost every round.
void WaitForRepliesOnEveryInterface(InterfaceTable& interfaces, platform::UdpSocketFactory& sockets,
                                    std::uint32_t timeoutMilliseconds);

}  // namespace netlaro::discovery
