// Feeds arbitrary text to the readers of address texts, which take what
// devices and users write, and checks what they promise of each other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/ipv4_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using netlaro::platform::Ipv4Address;
  using netlaro::platform::LeadingZeros;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<Ipv4Address> strict = netlaro::platform::ParseDottedIpv4(text);
  const std::optional<Ipv4Address> zeros =
      netlaro::platform::ParseDottedIpv4(text, LeadingZeros::Allowed);
  const Ipv4Address classic = netlaro::platform::InetAddr(text);
  // A strict text is the writer's text of its address, and every reader agrees on it.
  if (strict &&
      (netlaro::platform::IPv4ToText(*strict) != text || zeros != strict || classic != *strict)) {
    std::abort();
  }
  // The lenient rule only adds texts; what it reads, the writer writes back strictly.
  if (zeros && netlaro::platform::ParseDottedIpv4(netlaro::platform::IPv4ToText(*zeros)) != zeros) {
    std::abort();
  }
  if (netlaro::platform::TextToIPv4(text) != strict.value_or(Ipv4Address())) {
    std::abort();
  }
  return 0;
}
