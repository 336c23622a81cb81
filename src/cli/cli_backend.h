#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cli/search/search_command.h"
#include "platform/child_process.h"

namespace netlaro::cli {

// Makes the operating system's services of this build's platform, runs
// `command` with them, alive while it runs, and answers its exit status. When
// the system's networking cannot be started the command does not run: answers
// none, with `error` saying why.
[[nodiscard]] std::optional<int> RunWithPlatform(const std::function<int(CliPlatform&)>& command,
                                                 std::string& error);

// Sets up standard output and error for the texts (UTF-8), before anything is written.
void PrepareStandardStreams();

// The user's locale, which the language of the texts follows; made apart from
// the system's services, for the errors said before they are.
[[nodiscard]] std::unique_ptr<platform::UserLocale> MakeUserLocale();

// Whether standard error is a terminal, where progress may be shown.
[[nodiscard]] bool StandardErrorIsTerminal();

// Whether standard input is a terminal, where a question can be answered.
[[nodiscard]] bool StandardInputIsTerminal();

// Reads standard input byte for byte (no CRLF or end-of-file character
// translation), as a request from another machine needs.
void UseBinaryStandardInput();

// Interrupts this program as Ctrl+C would, from any thread: on a site, the
// end of the sender's input stops the command the same way.
void RaiseInterrupt();

// Starts the programs the command line runs (ssh), with pipes.
[[nodiscard]] std::unique_ptr<platform::ProcessLauncher> MakeProcessLauncher();

// The value of an environment variable, if set.
[[nodiscard]] std::optional<std::string> EnvironmentValue(const char* name);

// While alive, the first Ctrl+C (or termination request) calls `onInterrupt`
// once; a second one ends the process at once.
class InterruptHandler {
 public:
  explicit InterruptHandler(std::function<void()> onInterrupt);
  ~InterruptHandler();
  InterruptHandler(const InterruptHandler&) = delete;
  InterruptHandler& operator=(const InterruptHandler&) = delete;

  struct State;  // what the platform's signal path needs

 private:
  std::unique_ptr<State> state_;
};

}  // namespace netlaro::cli
