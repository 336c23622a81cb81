#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <streambuf>

namespace netlaro::cli {

// This program's standard input on a site, after the request: the lines the
// sender's terminal types, then its end when the sender stops or is gone. A
// thread reads it all the time, so that its end is seen even while nothing
// is asked, and calls `onEnd` then (which stops the command as Ctrl+C would).
class SenderInput {
 public:
  SenderInput(std::streambuf& source, std::function<void()> onEnd);
  SenderInput(const SenderInput&) = delete;
  SenderInput& operator=(const SenderInput&) = delete;

  // The typed lines, for the command's questions.
  [[nodiscard]] std::istream& Answers() { return answers_; }

  struct Lines;  // shared with the reading thread, which may outlive this

 private:
  std::shared_ptr<Lines> lines_;
  std::unique_ptr<std::streambuf> buffer_;
  std::istream answers_;
};

}  // namespace netlaro::cli
