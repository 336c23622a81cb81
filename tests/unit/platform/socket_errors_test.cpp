/*
 * Runs a table of errno values through SocketStatusFromErrno, where two of them share
 * PermissionDenied.
 */
#include "platform/posix/socket_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace netlaro::platform::posix {
namespace {

TEST(SocketStatusFromErrno, TellsThePrivilegeAndPortFailuresApart) {
  const struct {
    int error;
    // EADDRNOTAVAIL also comes from bind, yet must not pass for a taken port: only EADDRINUSE
    // gives AddressInUse.
    SocketStatus expected;
  } cases[] = {
      {EACCES, SocketStatus::PermissionDenied}, {EPERM, SocketStatus::PermissionDenied},
      {EADDRINUSE, SocketStatus::AddressInUse}, {EADDRNOTAVAIL, SocketStatus::Failed},
      {ENODEV, SocketStatus::Failed},           {EAGAIN, SocketStatus::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(c.expected, SocketStatusFromErrno(c.error));
  }
}

}  // namespace
}  // namespace netlaro::platform::posix
