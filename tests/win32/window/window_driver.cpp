/*
 * Runs the main window's modal loop on a thread of its own, while the calling thread finds the
 * window, posts commands to it and captures it from the screen. The constructor takes the thread's
 * id first, because the searches for the main window and for boxes enumerate that thread's
 * windows. The handle found is then the target of clicks, item lookups and the close. A future
 * that becomes ready after the modal loop returns tells the destructor when it can join.
 */
#include "window_driver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <array>
#include <cstdio>
#include <vector>

namespace netlaro::testing {

MainWindowRun::MainWindowRun(shell::windows::MainWindowServices& services, bool waitForWindow)
    : dialog_(std::make_unique<shell::windows::CNetlaroDlg>(services)) {
  std::promise<DWORD> started;
  std::future<DWORD> threadId = started.get_future();
  std::promise<void> ended;
  ended_ = ended.get_future();
  // The end promise moves into the thread because the run outlasts this constructor.
  thread_ = std::thread([this, &started, end = std::move(ended)]() mutable {
    started.set_value(GetCurrentThreadId());
    (void)dialog_->RunModal(nullptr);
    end.set_value();
  });
  // Blocks until the thread has reported its id, so no search can start with id 0.
  threadId_ = threadId.get();
  if (waitForWindow) {
    WaitForWindow();
  }
}

void MainWindowRun::WaitForWindow() {
  // The window is shown once its initialisation has run.
  const auto findShown = [this] {
    EnumThreadWindows(
        threadId_,
        [](HWND hwnd, LPARAM found) -> BOOL {
          // A visible window of this thread without control 1004 is passed over, and the
          // enumeration goes on.
          if (IsWindowVisible(hwnd) && GetDlgItem(hwnd, 1004) != nullptr) {
            *reinterpret_cast<HWND*>(found) = hwnd;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&window_));
    return window_ != nullptr;
  };
  if (!WaitUntil(findShown)) {
    std::fprintf(stderr, "the main window did not appear\n");
    // Leaves at once without running destructors: destroying the still joinable thread_ would call
    // std::terminate.
    std::_Exit(3);
  }
}

MainWindowRun::~MainWindowRun() {
  if (!Ended(std::chrono::milliseconds(0))) {
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    if (!Ended()) {
      // A hang is the fault under test: report it rather than wait for ever.
      std::fprintf(stderr, "the main window did not close\n");
      std::_Exit(3);
    }
  }
  thread_.join();
}

bool MainWindowRun::Ended(std::chrono::milliseconds limit) {
  // wait_for leaves the future's state in place, so this can be asked repeatedly; a limit of 0
  // only polls.
  return ended_.wait_for(limit) == std::future_status::ready;
}

HWND MainWindowRun::WaitForBox(std::chrono::milliseconds limit) const {
  struct Search {
    HWND main;
    HWND found;
  } search{window_, nullptr};
  WaitUntil(
      [&] {
        EnumThreadWindows(
            threadId_,
            [](HWND hwnd, LPARAM param) -> BOOL {
              auto& s = *reinterpret_cast<Search*>(param);
              std::array<wchar_t, 16> className{};
              GetClassNameW(hwnd, className.data(), static_cast<int>(className.size()));
              // The main window is excluded by handle, as the class name alone could match it too.
              if (hwnd != s.main && IsWindowVisible(hwnd) &&
                  std::wstring(className.data()) == L"#32770") {
                s.found = hwnd;
                return FALSE;
              }
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      limit);
  return search.found;
}

void MainWindowRun::Click(int id) const {
  // Posted rather than sent, so a handler that opens a modal box does not block the caller.
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
}

void SettleWindow(const MainWindowRun& run) {
  HWND name = run.Item(1055);
  // Cleared first, because the wait below compares the whole text with "#".
  SetWindowTextW(name, L"");
  PostMessageW(name, WM_CHAR, L'#', 0);
  if (!WaitUntil([&] { return WindowTextUtf8(name) == "#"; })) {
    ADD_FAILURE() << "the window thread did not handle its messages";
  }
  SetWindowTextW(name, L"");
}

RECT ClientRectIn(HWND parent, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  // The count of 2 maps the rectangle as two points, its top left and bottom right corners.
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool SaveScreenshot(HWND window, const std::string& path) {
  // Everything painted first: the window thread paints only when idle.
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  GdiFlush();
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const bool copied = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into a device context.
  SelectObject(memory, old);

  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  std::vector<unsigned char> pixels(stride * static_cast<std::size_t>(height));
  const int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                             reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (!copied || rows != height) {
    return false;
  }
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    return false;
  }
  const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                       std::fwrite(&info, sizeof info, 1, out) == 1 &&
                       std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
  // The close comes first, so the file is closed even after a failed write, and a failed final
  // flush also gives false.
  return std::fclose(out) == 0 && written;
}

}  // namespace netlaro::testing
