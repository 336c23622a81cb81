#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clock.h"

namespace netlaro::testing {

// A clock that stands still until slept on. Each sleep advances it by the
// asked time plus `extraPerSleep`, which stands for the work of one cycle.
class FakeClock final : public platform::Clock {
 public:
  explicit FakeClock(std::uint64_t start = 0) : now_(start) {}

  std::uint64_t NowMilliseconds() override {
    readings.push_back(now_);
    return now_;
  }
  void SleepMilliseconds(std::uint32_t milliseconds) override {
    sleeps.push_back(milliseconds);
    now_ += milliseconds + extraPerSleep;
    if (onSleep) {
      onSleep();
    }
  }

  // The current time, without counting as a reading.
  std::uint64_t Current() const { return now_; }

  std::uint32_t extraPerSleep = 0;
  std::vector<std::uint64_t> readings;  // every NowMilliseconds answer, in order
  std::vector<std::uint32_t> sleeps;
  std::function<void()> onSleep;  // called after each sleep

 private:
  std::uint64_t now_;
};

}  // namespace netlaro::testing
