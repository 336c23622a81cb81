/*
 * Ties one WSAStartup to one WSACleanup through the object's lifetime; a failed start-up leaves
 * granted_ at 0.0 and skips the cleanup.
 */
#include "platform/win32/winsock_session.h"

#include <winsock2.h>

namespace netlaro::platform::windows {

WinsockSession::WinsockSession(Version requested) : requested_(requested) {
  WSADATA data{};
  started_ = WSAStartup(MAKEWORD(requested.major, requested.minor), &data) == 0;
  if (started_) {
    // The low byte is the major version: 0x0002 reads as 2.0.
    granted_ = Version{LOBYTE(data.wVersion), HIBYTE(data.wVersion)};
  }
}

WinsockSession::~WinsockSession() {
  if (started_) {
    WSACleanup();
  }
}

}  // namespace netlaro::platform::windows
