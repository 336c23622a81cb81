#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netlaro::cli {

// Splits a command line into words as a POSIX shell would split a simple
// one, without running or expanding anything: blanks separate words; '...'
// keeps everything literally; "..." keeps everything but \" and \\; a
// backslash outside quotes keeps the next character. None for an unclosed
// quote or a line of no words.
[[nodiscard]] std::optional<std::vector<std::string>> SplitCommandWords(std::string_view line);

struct SshCommandRequest {
  std::string destination;                    // as ssh takes it: [user@]host or ssh://...
  std::optional<std::string> sshCommand;      // NETLARO_SSH_COMMAND, when set
  std::string remoteProgram = "netlaro-cli";  // --remote-command, else the program's name
  bool batchMode = false;                     // no terminal: nothing may wait for a password
};

struct SshCommand {
  std::vector<std::string> argv;  // empty when the request is refused
  std::string error;
};

// The words to start ssh with. ssh's own command line carries only fixed
// words (the remote program and --remote-args); the destination comes after
// "--", so that no destination can be read as one of ssh's options.
[[nodiscard]] SshCommand MakeSshCommand(const SshCommandRequest& request);

}  // namespace netlaro::cli
