#include "platform/posix/socket_errors.h"

#include <array>
#include <cerrno>
#include <cstring>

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

std::string SocketErrorText(int error) {
  // strerror_r, unlike strerror, may be called from any thread. This is the
  // GNU form: it answers a text that may or may not be in `buffer`.
  std::array<char, 256> buffer{};
  const char* text = ::strerror_r(error, buffer.data(), buffer.size());
  if (text == nullptr || *text == '\0') {
    return "error " + std::to_string(error);
  }
  return text;
}

}  // namespace netlaro::platform::posix
