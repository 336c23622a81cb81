#pragma once

#include "discovery/device_table.h"
#include "discovery/interface_table.h"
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

}  // namespace netlaro::discovery
