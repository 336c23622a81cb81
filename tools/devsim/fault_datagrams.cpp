/*
 * Builds one deliberately bad datagram for a fault kind, mostly by composing a good reply for the
 * stranger and then spoiling a single aspect of it. Only the random bytes draw from the generator,
 * so the other kinds leave its sequence untouched.
 */
#include "fault_datagrams.h"

#include "protocol/protocol_constants.h"
#include "reply_text.h"

namespace netlaro::devsim {
namespace {

std::string MalformedReply(const SimulatedDevice& stranger) {
  std::string text = ComposeNetworkInfoReply(stranger);
  text.resize(text.size() - 2);  // without the closing braces of Return and of the reply
  return text;
}

// Measures the reply with an empty videoOutput, then fills the difference to kValidPart with 'V'.
// The subtraction is unsigned, so the bare reply must not be longer than the buffer.
// kOversizedLength must stay above the buffer size, or the last resize would cut the reply instead
// of padding it.
std::string OversizedReply(SimulatedDevice stranger) {
  constexpr std::size_t kValidPart = protocol::kReceiveBufferSize;
  stranger.videoOutput.clear();
  const std::size_t bare = ComposeNetworkInfoReply(stranger).size();
  stranger.videoOutput.assign(kValidPart - bare, 'V');
  std::string text = ComposeNetworkInfoReply(stranger);
  text.resize(kOversizedLength, ' ');
  return text;
}

std::string LongTextsReply(SimulatedDevice stranger) {
  // Far beyond the program's 23 bytes, so that cutting it cannot pass for another device.
  stranger.mac = stranger.mac + "-LONG-MAC";
  // The original MAC and the suffix stay in front and 'F' fills the rest up to 64 characters.
  stranger.mac.resize(64, 'F');
  stranger.deviceName = "LONG-TEXTS-" + stranger.deviceName;
  stranger.deviceName.resize(2 * (kLongestDeviceName + 1), 'N');
  return ComposeNetworkInfoReply(stranger);
}

// The length is drawn before the bytes; changing that order changes the output for a given seed.
// The distributions use int because the standard does not allow character types there.
std::string RandomBytes(std::mt19937_64& random) {
  std::uniform_int_distribution<int> length(16, 64);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(static_cast<std::size_t>(length(random)), '\0');
  for (char& c : bytes) {
    c = static_cast<char>(byte(random));
  }
  // Never the opening brace that the program looks for first.
  if (bytes.front() == '{') {
    bytes.front() = '\0';
  }
  return bytes;
}

}  // namespace

std::optional<std::string> ComposeFaultDatagram(FaultKind kind, const SimulatedDevice& stranger,
                                                std::mt19937_64& random) {
  switch (kind) {
    case FaultKind::kMalformed:
      return MalformedReply(stranger);
    case FaultKind::kOversized:
      return OversizedReply(stranger);
    case FaultKind::kLongTexts:
      return LongTextsReply(stranger);
    // AnswerGetNetworkInfo does the repeating itself, so there is no extra datagram to send.
    case FaultKind::kDuplicate:
      return std::nullopt;
    case FaultKind::kWrongFunction:
      return ComposeNetworkInfoReply(stranger, "GetNetworkInfoX", kSuccess);
    case FaultKind::kWrongResult:
      return ComposeNetworkInfoReply(stranger, kGetNetworkInfo, kFailure);
    case FaultKind::kNotJson:
      return RandomBytes(random);
    case FaultKind::kLeadingSpace:
      return " " + ComposeNetworkInfoReply(stranger);
  }
  return std::nullopt;
}

}  // namespace netlaro::devsim
