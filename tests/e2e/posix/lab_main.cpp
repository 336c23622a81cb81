// Runs the tests inside the pc namespace of a lab (scripts/lab); answers 77,
// which CTest counts as skipped, when there is no lab or no root.
#include <gtest/gtest.h>
#include <net/if.h>
#include <unistd.h>

#include <iostream>

#include "lab.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  constexpr int kSkipped = 77;
  if (::geteuid() != 0) {
    std::cerr << "skipped: needs root (network namespaces, port 80, ARP changes)\n";
    return kSkipped;
  }
  const std::optional<netlaro::e2e::Lab> lab = netlaro::e2e::Lab::FromEnvironment();
  if (!lab) {
    std::cerr << "skipped: NETLARO_LAB is not set; run inside a lab: "
                 "scripts/lab run NAME -- ip netns exec NAME-pc "
              << argv[0] << "\n";
    return kSkipped;
  }
  // The tests send datagrams and change ARP entries: only ever in the lab.
  if (::if_nametoindex(lab->PcDevice(0).c_str()) == 0) {
    std::cerr << "not inside the pc namespace of lab " << lab->name << " (no device "
              << lab->PcDevice(0) << ")\n";
    return 1;
  }
  return RUN_ALL_TESTS();
}
