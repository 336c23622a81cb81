#pragma once

#include "platform/win32/winsock_session.h"

namespace netlaro::shell::windows {

// The application: starts the process's socket support (version 1.1), runs
// the main window modally, and ends when it closes.
class CNetlaroApp {
 public:
  using SocketVersion = platform::windows::WinsockSession::Version;
  // `socketVersion`: the version the process's socket start-up asks for and
  // must be granted exactly; another only to see the failure path.
  explicit CNetlaroApp(SocketVersion socketVersion = SocketVersion{1, 1})
      : socketVersion_(socketVersion) {}

  // The whole run. False in every case: there is no message loop after it.
  bool InitInstance();

 private:
  SocketVersion socketVersion_;
};

}  // namespace netlaro::shell::windows
