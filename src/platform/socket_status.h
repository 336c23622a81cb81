#pragma once

namespace netlaro::platform {

// Outcome of one socket step. Callers decide what a failure means; the kinds
// beyond Failed let a front end say why (for example that port 80 needs root).
enum class SocketStatus {
  Ok,
  PermissionDenied,  // the port or the option needs privileges the process lacks
  AddressInUse,      // another socket already holds the address and port
  Failed,            // any other failure
};

}  // namespace netlaro::platform
