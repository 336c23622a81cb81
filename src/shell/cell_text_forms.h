#pragma once

#include <string>
#include <vector>

namespace netlaro::shell {

// The texts of fixed form that a column's cells can hold, one of each shape
// and widest character (a MAC address of each hex digit, an address of each
// decimal digit, "Off"): the widest of them in the list's font is the widest
// such a cell can be. Empty for a column of free text (model, name) or
// outside the list.
[[nodiscard]] std::vector<std::string> FixedFormCellTexts(int column);

}  // namespace netlaro::shell
