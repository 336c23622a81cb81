#include "cli/remote/sender_input.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace netlaro::cli {

struct SenderInput::Lines {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<std::string> lines;
  bool ended = false;
};

namespace {

// Hands out the lines the reading thread queued; waits for the next.
class QueuedLinesBuffer final : public std::streambuf {
 public:
  explicit QueuedLinesBuffer(std::shared_ptr<SenderInput::Lines> lines)
      : lines_(std::move(lines)) {}

 protected:
  int_type underflow() override {
    std::unique_lock lock(lines_->mutex);
    lines_->arrived.wait(lock, [this] { return !lines_->lines.empty() || lines_->ended; });
    if (lines_->lines.empty()) {
      return traits_type::eof();
    }
    current_ = std::move(lines_->lines.front());
    lines_->lines.pop_front();
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(current_.front());
  }

 private:
  std::shared_ptr<SenderInput::Lines> lines_;
  std::string current_;
};

}  // namespace

SenderInput::SenderInput(std::streambuf& source, std::function<void()> onEnd)
    : lines_(std::make_shared<Lines>()),
      buffer_(std::make_unique<QueuedLinesBuffer>(lines_)),
      answers_(buffer_.get()) {
  // It waits on the sender for as long as the program runs, so it is left to end with it.
  std::thread([lines = lines_, &source, onEnd = std::move(onEnd)] {
    std::istream in(&source);
    std::string line;
    while (std::getline(in, line)) {
      std::lock_guard lock(lines->mutex);
      lines->lines.push_back(line + "\n");
      lines->arrived.notify_all();
    }
    {
      std::lock_guard lock(lines->mutex);
      lines->ended = true;
      lines->arrived.notify_all();
    }
    onEnd();
  }).detach();
}

}  // namespace netlaro::cli
