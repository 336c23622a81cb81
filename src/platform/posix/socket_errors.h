#pragma once

#include "platform/socket_status.h"

namespace netlaro::platform::posix {

// The status a failed socket call reports for its errno value.
[[nodiscard]] SocketStatus SocketStatusFromErrno(int error) noexcept;

// Ok when a socket call answered 0 or more, else the status of errno.
[[nodiscard]] SocketStatus SocketStatusOfResult(int result) noexcept;

}  // namespace netlaro::platform::posix
