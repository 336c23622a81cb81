#include "platform/posix/socket_errors.h"

#include <cerrno>

namespace netlaro::platform::posix {

SocketStatus SocketStatusFromErrno(int error) noexcept {
  switch (error) {
    case EACCES:
    case EPERM:
      return SocketStatus::PermissionDenied;
    case EADDRINUSE:
      return SocketStatus::AddressInUse;
    default:
      return SocketStatus::Failed;
  }
}

SocketStatus SocketStatusOfResult(int result) noexcept {
  return result >= 0 ? SocketStatus::Ok : SocketStatusFromErrno(errno);
}

}  // namespace netlaro::platform::posix
