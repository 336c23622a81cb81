#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace netlaro::testing {

// A path in the test's temporary folder that no other test process uses at the
// same time (tests run side by side, in this and other checkouts): the name
// carries the process id.
inline std::string UniqueTempPath(const std::string& name) {
  return ::testing::TempDir() + std::to_string(::getpid()) + "-" + name;
}

}  // namespace netlaro::testing
