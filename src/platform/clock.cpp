/*
 * Serves the clock from std::chrono::steady_clock, so changes to the system time do not disturb
 * elapsed times; fractions of a millisecond are cut off.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace netlaro::platform {

std::uint64_t SteadyClock::NowMilliseconds() {
  const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

void SteadyClock::SleepMilliseconds(std::uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace netlaro::platform
