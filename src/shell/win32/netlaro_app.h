#pragma once

namespace netlaro::shell::windows {

// The application: starts the process's socket support (version 1.1), runs
// the main window modally, and ends when it closes.
class CNetlaroApp {
 public:
  // The whole run. False in every case: there is no message loop after it.
  bool InitInstance();
};

}  // namespace netlaro::shell::windows
