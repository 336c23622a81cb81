#pragma once

#include <cstdlib>

// Tests on the lab's links need the lab (scripts/lab) and a wineserver in its
// pc namespace, which scripts/wine-in-lab provides; anywhere else they skip.
#define NETLARO_REQUIRE_LAB()                                                   \
  do {                                                                          \
    if (std::getenv("NETLARO_LAB") == nullptr) {                                \
      GTEST_SKIP() << "needs a lab: run through scripts/wine-in-lab (as root)"; \
    }                                                                           \
  } while (false)
