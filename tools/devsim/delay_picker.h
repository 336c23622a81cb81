#pragma once

#include <cstdint>
#include <random>

#include "devsim_options.h"

namespace netlaro::devsim {

// Draws each reply's delay from the window, repeatably for one seed.
class DelayPicker {
 public:
  DelayPicker(DelayWindow window, std::uint64_t seed) : window_(window), random_(seed) {}

  [[nodiscard]] std::uint32_t NextMs() {
    if (window_.minMs == window_.maxMs) {
      return window_.minMs;
    }
    return std::uniform_int_distribution<std::uint32_t>(window_.minMs, window_.maxMs)(random_);
  }

 private:
  DelayWindow window_;
  std::mt19937_64 random_;
};

}  // namespace netlaro::devsim
