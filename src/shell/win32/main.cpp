/*
 * Runs the application once; the exit code is 0 even after failure.
 */
#include <windows.h>

#include "shell/win32/netlaro_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  netlaro::shell::windows::CNetlaroApp application;
  (void)application.InitInstance();
  return 0;
}
