#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device_lab.h"

namespace netlaro::devsim {

// Where replies go.
enum class ReplyTarget {
  kSender,  // the request's source address and port
  kGroup,   // 239.0.255.254 port 80 on the link the request came in on
};

struct DelayWindow {
  std::uint32_t minMs = 0;
  std::uint32_t maxMs = 0;
};

inline constexpr std::uint32_t kLongestDelayMs = 60'000;
inline constexpr std::size_t kDefaultDeviceCount = 4;

struct DevsimOptions {
  bool help = false;
  bool version = false;
  std::vector<std::string> links;  // none: every non-loopback IPv4 interface that is up
  std::string devicesFile;         // empty: generate `count` devices
  std::size_t count = kDefaultDeviceCount;
  LabBehaviour behaviour;
  ReplyTarget replyTo = ReplyTarget::kSender;
  DelayWindow delay;
  std::optional<std::uint64_t> seed;  // none: a random one
  std::string logPath;                // empty: no log; "-": standard error
  std::optional<std::uint32_t> durationSeconds;
  std::string readyFile;
};

// Reads the command-line arguments after the program name. Options take their
// value as the next argument or after '=' ("--count 4", "--count=4").
// On a fault answers false with `error` naming the option.
[[nodiscard]] bool ParseDevsimOptions(std::span<const std::string_view> arguments,
                                      DevsimOptions& options, std::string& error);

// The --version line: the program's name and the product version.
[[nodiscard]] std::string_view DevsimVersion();

// The --help text.
[[nodiscard]] std::string_view DevsimUsage();

}  // namespace netlaro::devsim
