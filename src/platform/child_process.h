#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace netlaro::platform {

// A program started with pipes on its standard input, output and error.
// Input, output and error may each be used from a thread of its own.
class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  // Writes all of `bytes` to its standard input; false once it no longer reads.
  [[nodiscard]] virtual bool WriteInput(std::string_view bytes) = 0;
  // Closes its standard input: it reads the end of input.
  virtual void CloseInput() = 0;
  // Blocks until some output arrives and appends it to `chunk`; false at its end.
  [[nodiscard]] virtual bool ReadOutput(std::string& chunk) = 0;
  [[nodiscard]] virtual bool ReadError(std::string& chunk) = 0;
  // Waits for it to end: its exit status, or 128 plus the signal that ended it.
  [[nodiscard]] virtual int Wait() = 0;
  // Asks it to end now (it may already have ended).
  virtual void Terminate() = 0;
};

// Starts programs. `argv[0]` is looked up on the PATH as a shell would,
// but no shell ever reads the words.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // The started program, or null with the system's reason in `error`.
  [[nodiscard]] virtual std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                                            std::string& error) = 0;
};

}  // namespace netlaro::platform
