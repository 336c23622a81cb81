#pragma once

#include <string>

#include "platform/socket_status.h"

namespace netlaro::platform::posix {

// The status a failed socket call reports for its errno value.
[[nodiscard]] SocketStatus SocketStatusFromErrno(int error) noexcept;

// The system's own text for an errno value ("Address already in use"), or
// "error N" when it has none.
[[nodiscard]] std::string SocketErrorText(int error);

}  // namespace netlaro::platform::posix
