#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "delay_picker.h"
#include "device_lab.h"
#include "devsim_options.h"
#include "log_file.h"
#include "platform/posix/unique_fd.h"
#include "reply_queue.h"
#include "signal_watch.h"

namespace netlaro::devsim {

using UniqueFd = platform::posix::UniqueFd;

// What one run did, for the line printed at the end.
struct RunCounts {
  std::uint64_t received = 0;
  std::uint64_t sent = 0;
  std::uint64_t dropped = 0;  // replies refused by the full queue
  std::uint64_t sendFailures = 0;
};

// The event loop: one thread, poll() over the signal descriptor and one
// socket per link, and a queue of replies waiting for their send time.
class Simulator {
 public:
  // `sockets[i]` serves lab.Links()[i].
  Simulator(DeviceLab& lab, std::vector<UniqueFd> sockets, const SignalWatch& signals, LogFile& log,
            ReplyTarget replyTo, DelayPicker delays, std::optional<std::chrono::seconds> duration);

  // Runs until SIGINT or SIGTERM, or the duration is over.
  void Run();

  [[nodiscard]] const RunCounts& Counts() const { return counts_; }

 private:
  using Clock = std::chrono::steady_clock;

  [[nodiscard]] std::int64_t ElapsedMs() const;
  // Reads what waits on links()[link], logs it and queues the answers.
  void ReceiveFrom(std::size_t link);
  // Sends due replies; answers the time to try again when a socket was full.
  [[nodiscard]] std::optional<std::int64_t> SendDue();
  [[nodiscard]] int PollTimeoutMs(std::optional<std::int64_t> retryMs) const;
  void Complain(const std::string& text, std::uint64_t occurrence);

  DeviceLab& lab_;
  std::vector<UniqueFd> sockets_;
  const SignalWatch& signals_;
  LogFile& log_;
  ReplyTarget replyTo_;
  DelayPicker delays_;
  std::optional<std::int64_t> endMs_;
  Clock::time_point start_;
  ReplyQueue queue_{kMostPendingReplies};
  std::vector<char> buffer_;
  bool logBroken_ = false;
  RunCounts counts_;
};

}  // namespace netlaro::devsim
