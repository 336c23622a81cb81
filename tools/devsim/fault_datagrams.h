#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <string>

#include "fault_kind.h"
#include "simulated_device.h"

namespace netlaro::devsim {

// Length of the oversized datagram.
inline constexpr std::size_t kOversizedLength = 3000;

// The bad datagram of `kind`, describing `stranger`: a device whose IP and MAC
// no good device has, so that a test can tell that it was not listed. None for
// kDuplicate, which repeats the good replies instead. `random` gives the bytes
// of kNotJson.
//
// The oversized datagram is a well-formed reply of exactly the program's
// receive-buffer size followed by blanks: whole or cut to the buffer, it would
// parse, so a receiver that reads it at all lists the stranger.
[[nodiscard]] std::optional<std::string> ComposeFaultDatagram(FaultKind kind,
                                                              const SimulatedDevice& stranger,
                                                              std::mt19937_64& random);

}  // namespace netlaro::devsim
