#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ipv4_address.h"
#include "platform/posix/unique_fd.h"

namespace netlaro::e2e {

// The lab of scripts/lab that the test runs in: the test process sits in its
// pc namespace, whose links NAME-p0 and NAME-p1 lead to NAME-l0 and NAME-l1
// in the lab namespace.
struct Lab {
  std::string name;

  // From NETLARO_LAB, which scripts/lab sets; nothing outside a lab.
  [[nodiscard]] static std::optional<Lab> FromEnvironment();

  [[nodiscard]] std::string PcDevice(std::size_t link) const;
  [[nodiscard]] std::string LabDevice(std::size_t link) const;
  [[nodiscard]] std::string LabNamespace() const { return name + "-lab"; }
};

// The two links, and for each the other one.
inline constexpr std::size_t kLinks[2] = {0, 1};
inline constexpr std::size_t kOtherLink[2] = {1, 0};

// Addresses of the two links.
inline constexpr platform::Ipv4Address kPcAddress[2] = {
    platform::Ipv4Address::FromOctets(10, 77, 0, 1),
    platform::Ipv4Address::FromOctets(10, 78, 0, 1)};
inline constexpr platform::Ipv4Address kLabAddress[2] = {
    platform::Ipv4Address::FromOctets(10, 77, 0, 2),
    platform::Ipv4Address::FromOctets(10, 78, 0, 2)};

// How long a test waits for a datagram before it fails.
inline constexpr std::chrono::milliseconds kArrivalTimeout{3000};

// A socket made in the named network namespace: the calling thread enters the
// namespace just for socket() and comes back; the socket stays there. Throws
// std::runtime_error when the namespace cannot be entered or the socket made.
[[nodiscard]] platform::posix::UniqueFd CreateSocketInNamespace(const std::string& netnsName,
                                                                int type);

// True when the descriptor becomes readable within the timeout.
[[nodiscard]] bool WaitReadable(int descriptor, std::chrono::milliseconds timeout);

// Runs a shell command; true when it exits with 0.
[[nodiscard]] bool RunCommand(const std::string& command);

// What a shell command writes to its standard output.
[[nodiscard]] std::string CommandOutput(const std::string& command);

// Dotted text of an address.
[[nodiscard]] inline std::string AddressText(platform::Ipv4Address address) {
  return platform::IPv4ToText(address);
}

}  // namespace netlaro::e2e
