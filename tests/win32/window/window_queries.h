#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Window queries that work on a window of this process or of another one: the
// window tests and the window probe both use them.
namespace netlaro::testing {

// Polls `done` until it holds or `limit` has passed; answers whether it held.
// A bound against hanging, never a measurement.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(60));

[[nodiscard]] std::string WindowTextUtf8(HWND window);
// A static text of a box by its id (a message box's text is 0xFFFF).
[[nodiscard]] std::string ItemTextUtf8(HWND box, int id);

// One column of a list view, row by row, as the byte-string list messages give
// it. The messages carry pointers, so the item and its buffer live in the
// list's own process; a cell is read whole up to 4095 bytes. Nothing when the
// list's process cannot be reached or the list does not answer.
[[nodiscard]] std::optional<std::vector<std::string>> ListColumnBytes(HWND list, int column);

}  // namespace netlaro::testing
