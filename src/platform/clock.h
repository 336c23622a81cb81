#pragma once

#include <cstdint>

namespace netlaro::platform {

// A millisecond clock and a sleep. Differences of readings give elapsed
// milliseconds; the readings never wrap within a run of the program.
class Clock {
 public:
  virtual ~Clock() = default;
  [[nodiscard]] virtual std::uint64_t NowMilliseconds() = 0;
  virtual void SleepMilliseconds(std::uint32_t milliseconds) = 0;
};

// The real clock: a monotonic clock of the standard library.
class SteadyClock final : public Clock {
 public:
  [[nodiscard]] std::uint64_t NowMilliseconds() override;
  void SleepMilliseconds(std::uint32_t milliseconds) override;
};

}  // namespace netlaro::platform
