#pragma once

#include "discovery/device_table.h"
#include "discovery/interface_table.h"
#include "protocol/diagnostic_sink.h"

namespace netlaro::discovery {

// One polling cycle's receive step: for every interface of the table, in table
// order, takes at most one waiting datagram from its endpoint without waiting
// and gives it to AddDeviceFromReply. Datagrams beyond the first stay waiting
// for later cycles.
void TakeOneWaitingReplyPerInterface(InterfaceTable& interfaces, DeviceTable& devices,
                                     protocol::DiagnosticSink& diagnostics);

}  // namespace netlaro::discovery
