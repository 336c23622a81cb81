/*
 * Builds the argument vector that starts ssh, or an error text with argv left empty.
 * MakeSshCommand first checks the destination and the remote program, then takes the leading words
 * from the override command through SplitCommandWords, or plain ssh without one, and appends
 * options and the fixed tail. The splitter makes one pass with a word buffer, so quoted and bare
 * pieces that touch join: a'b c'd gives the single word ab cd.
 */
#include "cli/remote/ssh_command.h"

namespace netlaro::cli {

std::optional<std::vector<std::string>> SplitCommandWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  // Kept apart from word.empty() so that a bare '' still counts as a word, an empty one.
  bool inWord = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) {
        words.push_back(std::move(word));
        word.clear();
        inWord = false;
      }
      continue;
    }
    inWord = true;
    if (c == '\\') {
      if (++i == line.size()) {
        return std::nullopt;
      }
      word += line[i];
    } else if (c == '\'') {
      const auto close = line.find('\'', i + 1);
      if (close == std::string_view::npos) {
        return std::nullopt;
      }
      word.append(line.substr(i + 1, close - i - 1));
      // Leaves i on the closing quote; the loop's own increment steps past it.
      i = close;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i == line.size()) {
          return std::nullopt;
        }
        if (line[i] == '"') {
          break;
        }
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          ++i;
        }
        word += line[i];
      }
    } else {
      word += c;
    }
  }
  if (inWord) {
    words.push_back(std::move(word));
  }
  if (words.empty()) {
    return std::nullopt;
  }
  return words;
}

SshCommand MakeSshCommand(const SshCommandRequest& request) {
  SshCommand command;
  if (request.destination.empty() || request.destination.starts_with("-")) {
    command.error = "'" + request.destination + "' is no ssh destination";
    return command;
  }
  if (request.remoteProgram.empty()) {
    command.error = "--remote-command needs a value";
    return command;
  }
  if (request.sshCommand) {
    auto words = SplitCommandWords(*request.sshCommand);
    if (!words) {
      command.error = "NETLARO_SSH_COMMAND holds no command or an unclosed quote: '" +
                      *request.sshCommand + "'";
      return command;
    }
    command.argv = std::move(*words);
  } else {
    command.argv = {"ssh"};
  }
  if (request.batchMode) {
    // Options must go in before the "--" appended below, which ends ssh's option parsing.
    command.argv.insert(command.argv.end(), {"-o", "BatchMode=yes"});
  }
  command.argv.insert(command.argv.end(),
                      {"--", request.destination, request.remoteProgram, "--remote-args"});
  return command;
}

}  // namespace netlaro::cli
