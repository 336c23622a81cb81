#pragma once

#include <string_view>

namespace netlaro::cli {

// Whether `a` comes before `b` as people sort names: byte by byte, but a run
// of digits counts by its value, so "CAM9" comes before "CAM10". Runs of equal
// value with more leading zeros come after ("CAM01" after "CAM1"); the letter
// case counts as its bytes do.
[[nodiscard]] bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace netlaro::cli
