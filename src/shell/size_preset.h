#pragma once

#include <array>

#include "devicelist/list_columns.h"

namespace netlaro::shell {

using ColumnWidths = std::array<int, devicelist::kColumnCount>;

// One of the three window sizes: outer size (frame and caption included) and
// the widths of the eight list columns, all in pixels.
struct SizePreset {
  int width = 0;
  int height = 0;
  ColumnWidths columnWidths{};
  friend bool operator==(const SizePreset&, const SizePreset&) = default;
};

inline constexpr SizePreset kSmallPreset{960, 480, {40, 80, 80, 120, 60, 100, 100, 100}};
inline constexpr SizePreset kMediumPreset{1120, 600, {40, 90, 100, 140, 60, 110, 110, 140}};
inline constexpr SizePreset kLargePreset{1280, 720, {40, 100, 110, 170, 60, 140, 140, 150}};

// The preset for a template whose Close button ends at `closeButtonBottom`
// pixels (client coordinates, as laid out from dialog units): larger text
// scaling puts the button lower and so picks a larger window.
[[nodiscard]] SizePreset ChooseSizePreset(int closeButtonBottom);

// The width column `column` must have after a divider double-click, given its
// current width; nothing for a column index outside the list.
[[nodiscard]] int WidthAtLeastMinimum(int column, int currentWidth);

// Each column's narrowest width at the system's scaling: its fixed minimum or
// the width its header text needs there, the larger; so larger text scaling
// never cuts a header.
[[nodiscard]] ColumnWidths ColumnMinimums(const ColumnWidths& headerTextWidths);
// `widths`, each raised to its minimum.
[[nodiscard]] ColumnWidths WidthsAtLeast(ColumnWidths widths, const ColumnWidths& minimums);
// As above, against minimums of the system's scaling.
[[nodiscard]] int WidthAtLeastMinimum(const ColumnWidths& minimums, int column, int currentWidth);

}  // namespace netlaro::shell
