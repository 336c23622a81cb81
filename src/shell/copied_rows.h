#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace netlaro::shell {

// One line of copied rows, as a spreadsheet pastes it: the cells joined by
// tabs. A tab, line break or other control byte inside a cell (a device's
// name may hold one) becomes a space, so that the columns stay where they are.
[[nodiscard]] std::string TabSeparatedLine(std::span<const std::string> cells);

// The web address of a device's own pages, "http://" and its address; nothing
// unless the text the device sent is a plain dotted address, so that no other
// text reaches the browser.
[[nodiscard]] std::optional<std::string> DeviceWebAddress(std::string_view ipText);

}  // namespace netlaro::shell
