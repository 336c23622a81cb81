/*
 * Starts a program with its standard input, output and error on three pipes, and wraps the
 * parent's ends in a ChildProcess. Start makes the pipes, limits what the child inherits, creates
 * the process, then moves the process handle and the parent's pipe ends into a Win32ChildProcess.
 * The parent's copies of the child's ends close when Start returns; while they stayed open, the
 * reads would not see the output end. Handle owns the pipe ends throughout, so an early return
 * closes those already made.
 */
#include "platform/win32/win32_child_process.h"

#include <windows.h>

#include <array>
#include <mutex>
#include <vector>

#include "platform/windows_command_line.h"

namespace netlaro::platform::windows {
namespace {

// Owns one kernel handle.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(other.Release()) {}
  // Moving a Handle onto itself keeps it open: Release has already set handle_ to null when Reset
  // checks for something to close.
  Handle& operator=(Handle&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Reset(); }
  [[nodiscard]] HANDLE Get() const { return handle_; }
  HANDLE Release() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
  }
  void Reset(HANDLE handle = nullptr) {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
    handle_ = handle;
  }

 private:
  HANDLE handle_ = nullptr;
};

// A pipe whose end `inherited` (0 read, 1 write) the child gets.
bool MakePipe(Handle& read, Handle& write, int inherited) {
  SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &security, 0)) {
    return false;
  }
  // Owned before the flag is changed, so both ends are closed even if that step fails.
  read.Reset(readEnd);
  write.Reset(writeEnd);
  // Both ends were created inheritable; this takes the flag off the parent's end. With `inherited`
  // 0 the child reads, so the write end is the one cleared.
  return SetHandleInformation(inherited == 0 ? writeEnd : readEnd, HANDLE_FLAG_INHERIT, 0) != 0;
}

std::string SystemErrorText(DWORD code) {
  std::array<char, 512> buffer{};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                     buffer.data(), static_cast<DWORD>(buffer.size()), nullptr);
  std::string text(buffer.data(), length);
  // System messages end in a line break, which is cut here. A code without a message gives length
  // 0 and ends as "error N".
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text.empty() ? "error " + std::to_string(code) : text;
}

// Blocks until bytes arrive and appends them to `chunk`, keeping what it held. False stands for
// the end of the pipe and for a failed read alike.
bool ReadSome(HANDLE pipe, std::string& chunk) {
  std::array<char, 4096> buffer{};
  DWORD got = 0;
  if (!ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) ||
      got == 0) {
    return false;
  }
  chunk.append(buffer.data(), got);
  return true;
}

class Win32ChildProcess final : public ChildProcess {
 public:
  Win32ChildProcess(Handle process, Handle input, Handle output, Handle error)
      : process_(std::move(process)),
        input_(std::move(input)),
        output_(std::move(output)),
        error_(std::move(error)) {}
  ~Win32ChildProcess() override {
    // Terminate must come first, since Wait has no time limit and a running child could hold the
    // destructor forever.
    Terminate();
    (void)Wait();
  }
  Win32ChildProcess(const Win32ChildProcess&) = delete;
  Win32ChildProcess& operator=(const Win32ChildProcess&) = delete;

  bool WriteInput(std::string_view bytes) override {
    std::lock_guard lock(inputMutex_);
    // WriteFile may take only part of the bytes, so the rest goes round again. After CloseInput,
    // bytes still to be written answer false, while an empty write answers true.
    while (!bytes.empty() && input_.Get() != nullptr) {
      DWORD written = 0;
      if (!WriteFile(input_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) ||
          written == 0) {
        return false;
      }
      bytes.remove_prefix(written);
    }
    return bytes.empty();
  }
  void CloseInput() override {
    // Waits for a WriteInput in progress, so the pipe is not closed in the middle of a write.
    // Closing it gives the child its end of input.
    std::lock_guard lock(inputMutex_);
    input_.Reset();
  }
  bool ReadOutput(std::string& chunk) override { return ReadSome(output_.Get(), chunk); }
  bool ReadError(std::string& chunk) override { return ReadSome(error_.Get(), chunk); }
  int Wait() override {
    // The process handle stays open afterwards, so a later call returns the same code at once.
    WaitForSingleObject(process_.Get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process_.Get(), &code);
    return static_cast<int>(code);
  }
  void Terminate() override {
    // A wait of 0 only polls: WAIT_TIMEOUT means the child still runs. One that has ended keeps
    // its own exit code; one stopped here reports 130 from Wait.
    if (WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.Get(), 130);
    }
  }

 private:
  Handle process_;
  std::mutex inputMutex_;
  Handle input_;
  Handle output_;
  Handle error_;
};

}  // namespace

std::unique_ptr<ChildProcess> Win32ProcessLauncher::Start(const std::vector<std::string>& argv,
                                                          std::string& error) {
  if (argv.empty()) {
    error = "no program given";
    return nullptr;
  }
  Handle inputRead;
  Handle inputWrite;
  Handle outputRead;
  Handle outputWrite;
  Handle errorRead;
  Handle errorWrite;
  if (!MakePipe(inputRead, inputWrite, 0) || !MakePipe(outputRead, outputWrite, 1) ||
      !MakePipe(errorRead, errorWrite, 1)) {
    error = SystemErrorText(GetLastError());
    return nullptr;
  }
  STARTUPINFOEXA startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = inputRead.Get();
  startup.StartupInfo.hStdOutput = outputWrite.Get();
  startup.StartupInfo.hStdError = errorWrite.Get();
  // The child inherits its three pipe ends and nothing else (no socket of a search).
  std::array<HANDLE, 3> inherited = {inputRead.Get(), outputWrite.Get(), errorWrite.Get()};
  SIZE_T listSize = 0;
  // With no list given, this call fails by design and only writes the bytes needed for one
  // attribute into listSize.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
  std::vector<char> listBytes(listSize);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listBytes.data());
  // The list refers to `inherited` rather than copying it, so that array must live until the
  // process is created.
  if (!InitializeProcThreadAttributeList(list, 1, 0, &listSize) ||
      !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                 sizeof(HANDLE) * inherited.size(), nullptr, nullptr)) {
    error = SystemErrorText(GetLastError());
    return nullptr;
  }
  startup.lpAttributeList = list;
  // No shell reads this line: the program's own runtime splits it again.
  std::string commandLine = WindowsCommandLine(argv);
  PROCESS_INFORMATION started{};
  // Inheritance has to be TRUE for the handle list to work, and EXTENDED_STARTUPINFO_PRESENT is
  // what makes the call read lpAttributeList.
  const BOOL created = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                      EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                      &startup.StartupInfo, &started);
  // Kept at once, because the cleanup on the next line may change the thread's last error.
  const DWORD createError = GetLastError();
  DeleteProcThreadAttributeList(list);
  if (!created) {
    error = argv[0] + ": " + SystemErrorText(createError);
    return nullptr;
  }
  CloseHandle(started.hThread);
  return std::make_unique<Win32ChildProcess>(Handle(started.hProcess), std::move(inputWrite),
                                             std::move(outputRead), std::move(errorRead));
}

}  // namespace netlaro::platform::windows
