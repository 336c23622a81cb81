#pragma once

#include <cstdint>

#include "discovery/device_table.h"
#include "discovery/interface_table.h"
#include "discovery/search_counts.h"
#include "platform/udp_socket.h"
#include "protocol/diagnostic_sink.h"

namespace netlaro::discovery {

// A cycle takes at most this many datagrams from one interface, so that a
// flood cannot hold up the schedule or Cancel.
inline constexpr int kMaxDatagramsPerInterfacePerCycle = 256;

// One polling cycle's receive step: for every interface of the table, in table
// order, takes the datagrams waiting at its endpoint without waiting (up to the
// limit above) and gives each to AddDeviceFromReply. Counts each datagram,
// each device added and each refusal in `counts`, which the search never reads.
//
// Taking only one datagram per interface per cycle lost devices: a rack of 255
// devices answering within 50 ms overran the socket's receive buffer while the
// loop read one reply every 10 ms (or every timer tick on Windows).
void TakeWaitingRepliesFromEveryInterface(InterfaceTable& interfaces, DeviceTable& devices,
                                          SearchCounts& counts,
                                          protocol::DiagnosticSink& diagnostics);

// The receive queue a search asks for on each endpoint, best effort. A rack
// of 255 devices answering at the same instant overflows the system's default
// queue (about 166 replies on Linux) faster than a polling loop can empty it.
inline constexpr int kSearchReceiveBufferBytes = 1 << 20;

// Asks for the queue above on every endpoint of the table; a refusal, or a
// smaller queue granted, is ignored: the search works on with what it has.
void EnlargeReceiveQueues(InterfaceTable& interfaces);

// The pause between two cycles: waits until a datagram is waiting at the
// endpoint of any interface of the table, or `timeoutMilliseconds` have passed.
// Answers false only when the wait found nothing waiting at any endpoint.
//
// A blind pause lost devices: 255 devices answering at the same instant
// overflow an endpoint's receive queue within one 10 ms sleep, and because
// they answer in the same order every time, the same ones are lost every round.
[[nodiscard]] bool WaitForRepliesOnEveryInterface(InterfaceTable& interfaces,
                                                  platform::UdpSocketFactory& sockets,
                                                  std::uint32_t timeoutMilliseconds);

}  // namespace netlaro::discovery
