// Starts netlaro.exe, presses Search and pings the window from this other
// process throughout the search: how long its window thread keeps a caller
// waiting, and what the list holds once the search has ended.
//   netlaro-window-probe [--interval MS] [--expect-rows N] PROGRAM
// Prints the rows listed, whether they are numbered 001..N in order, the
// longest wait for an answer and the pings sent. Exit status: 0 measured (and
// as expected); 1 not the rows expected; 2 usage; 3 the run failed.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "shell/resources/control_ids.h"
#include "shell/win32/unique_handles.h"
#include "window_queries.h"

namespace netlaro::testing {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// A window thread that answers nothing for this long is hung: the probe stops.
// Long, so that a slow answer on a loaded machine is measured, not cut short.
constexpr UINT kHungMs = 60000;
constexpr double kSlowMs = 50.0;

struct Options {
  int intervalMs = 5;
  std::optional<std::size_t> expectedRows;
  std::string program;
};

std::optional<Options> ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--interval" || argument == "--expect-rows") && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || value < 0 || value > 100000) {
        return std::nullopt;
      }
      if (argument == "--interval") {
        options.intervalMs = static_cast<int>(value);
      } else {
        options.expectedRows = static_cast<std::size_t>(value);
      }
    } else if (options.program.empty() && !argument.starts_with("-")) {
      options.program = argument;
    } else {
      return std::nullopt;
    }
  }
  if (options.program.empty()) {
    return std::nullopt;
  }
  return options;
}

// The program under measurement: closed through its Close button when the
// probe is done, ended if it does not close.
class ProgramRun {
 public:
  explicit ProgramRun(const std::string& program) {
    std::string commandLine = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info) != 0) {
      process_.reset(info.hProcess);
      CloseHandle(info.hThread);
      processId_ = info.dwProcessId;
    }
  }
  ~ProgramRun() {
    if (!process_) {
      return;
    }
    if (window_ != nullptr) {
      PostMessageW(window_, WM_COMMAND, MAKEWPARAM(IDC_CLOSE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(window_, IDC_CLOSE)));
    }
    if (WaitForSingleObject(process_.get(), 30000) != WAIT_OBJECT_0) {
      TerminateProcess(process_.get(), 1);
      WaitForSingleObject(process_.get(), 10000);
    }
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  [[nodiscard]] bool Started() const { return static_cast<bool>(process_); }

  // The program's main window once it shows, or null within the bound.
  HWND WaitForWindow() {
    WaitUntil([this] {
      EnumWindows(
          [](HWND hwnd, LPARAM param) -> BOOL {
            auto& self = *reinterpret_cast<ProgramRun*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if (owner == self.processId_ && IsWindowVisible(hwnd) &&
                GetDlgItem(hwnd, IDC_DEVICE_LIST) != nullptr) {
              self.window_ = hwnd;
              return FALSE;
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(this));
      return window_ != nullptr;
    });
    return window_;
  }

 private:
  shell::windows::UniqueHandle process_;
  DWORD processId_ = 0;
  HWND window_ = nullptr;
};

struct Pings {
  int sent = 0;
  int slow = 0;
  double longestMs = 0;
  double longestSentMs = 0;  // after the press of Search
  bool longestWhileSearching = false;
};

bool Searching(HWND window) {
  return IsWindowEnabled(GetDlgItem(window, IDC_SEARCH)) == FALSE &&
         IsWindowEnabled(GetDlgItem(window, IDC_CANCEL_SEARCH)) != FALSE;
}

// Pings the window every `intervalMs` from the press of Search until the
// search has ended. False with a reason when it did not start, end or answer.
bool PingThroughSearch(HWND window, int intervalMs, Pings& pings, std::string& failure) {
  const auto pressed = Clock::now();
  bool started = false;
  for (;;) {
    const auto sent = Clock::now();
    DWORD_PTR result = 0;
    const bool answered =
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kHungMs, &result) != 0;
    const double waitMs = Milliseconds(Clock::now() - sent).count();
    ++pings.sent;
    const bool searching = Searching(window);
    if (waitMs > pings.longestMs) {
      pings.longestMs = waitMs;
      pings.longestSentMs = Milliseconds(sent - pressed).count();
      pings.longestWhileSearching = started || searching;
    }
    pings.slow += waitMs > kSlowMs ? 1 : 0;
    if (!answered) {
      failure = "the window did not answer for " + std::to_string(kHungMs / 1000) + " s";
      return false;
    }
    if (searching) {
      started = true;
    } else if (started) {
      return true;
    }
    const auto elapsed = Clock::now() - pressed;
    if (!started && elapsed > std::chrono::seconds(10)) {
      failure = "the search did not start";
      return false;
    }
    if (elapsed > std::chrono::minutes(5)) {
      failure = "the search did not end";
      return false;
    }
    Sleep(static_cast<DWORD>(intervalMs));
  }
}

bool NumberedInOrder(const std::vector<std::string>& numbers) {
  for (std::size_t row = 0; row < numbers.size(); ++row) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "%03zu", row + 1);
    if (numbers[row] != expected) {
      return false;
    }
  }
  return true;
}

int Run(const Options& options) {
  ProgramRun program(options.program);
  if (!program.Started()) {
    std::fprintf(stderr, "cannot start %s (error %lu)\n", options.program.c_str(), GetLastError());
    return 3;
  }
  const HWND window = program.WaitForWindow();
  if (window == nullptr) {
    std::fprintf(stderr, "the program's main window did not appear\n");
    return 3;
  }
  const HWND search = GetDlgItem(window, IDC_SEARCH);
  if (!WaitUntil([&] { return IsWindowEnabled(search) != FALSE; })) {
    std::fprintf(stderr, "Search did not become available\n");
    return 3;
  }

  PostMessageW(search, BM_CLICK, 0, 0);
  Pings pings;
  std::string failure;
  const bool ended = PingThroughSearch(window, options.intervalMs, pings, failure);
  std::printf("pings sent: %d\nlongest wait ms: %.1f\npings over %.0f ms: %d\n", pings.sent,
              pings.longestMs, kSlowMs, pings.slow);
  std::printf("longest wait sent ms after Search: %.0f (%s)\n", pings.longestSentMs,
              pings.longestWhileSearching ? "searching" : "before the search showed");
  if (!ended) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 3;
  }

  const auto numbers = ListColumnBytes(GetDlgItem(window, IDC_DEVICE_LIST), 0);
  if (!numbers) {
    std::fprintf(stderr, "the list could not be read\n");
    return 3;
  }
  const bool inOrder = NumberedInOrder(*numbers);
  std::printf("rows listed: %zu\nnumbered 001..%03zu in order: %s\nstatus line: %s\n",
              numbers->size(), numbers->size(), inOrder ? "yes" : "no",
              WindowTextUtf8(GetDlgItem(window, IDC_STATUS_LINE)).c_str());
  if (options.expectedRows && (*options.expectedRows != numbers->size() || !inOrder)) {
    std::fprintf(stderr, "expected %zu rows numbered in order\n", *options.expectedRows);
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace netlaro::testing

int main(int argc, char** argv) {
  const auto options = netlaro::testing::ReadOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: netlaro-window-probe [--interval MS] [--expect-rows N] PROGRAM\n");
    return 2;
  }
  return netlaro::testing::Run(*options);
}
