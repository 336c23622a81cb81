/*
 * Picks a window size from how low the Close button ends, and keeps list columns from going below
 * a minimum width. One WidthAtLeastMinimum takes its minimum from the fixed column table; the
 * other takes it from an array such as ColumnMinimums returns. No state is kept: results depend
 * only on the arguments and constant tables.
 */
#include "shell/size_preset.h"

#include <algorithm>
#include <cstddef>

namespace netlaro::shell {

SizePreset ChooseSizePreset(int closeButtonBottom) {
  // The margin below the Close button that the smallest window leaves.
  const int b = closeButtonBottom + 20;
  // A button ending at 459 gives 479 and the small preset; one at 460 gives 480, which is already
  // medium.
  if (b < 480) {
    return kSmallPreset;
  }
  if (b < 600) {
    return kMediumPreset;
  }
  return kLargePreset;
}

int WidthAtLeastMinimum(int column, int currentWidth) {
  if (!devicelist::IsListColumn(column)) {
    return currentWidth;
  }
  return std::max(currentWidth,
                  devicelist::kListColumns[static_cast<std::size_t>(column)].minimumWidth);
}

ColumnWidths ColumnMinimums(const ColumnWidths& headerTextWidths) {
  ColumnWidths minimums{};
  for (std::size_t column = 0; column < minimums.size(); ++column) {
    minimums[column] =
        std::max(devicelist::kListColumns[column].minimumWidth, headerTextWidths[column]);
  }
  return minimums;
}

ColumnWidths WidthsAtLeast(ColumnWidths widths, const ColumnWidths& minimums) {
  for (std::size_t column = 0; column < widths.size(); ++column) {
    widths[column] = std::max(widths[column], minimums[column]);
  }
  return widths;
}

int WidthAtLeastMinimum(const ColumnWidths& minimums, int column, int currentWidth) {
  if (!devicelist::IsListColumn(column)) {
    return currentWidth;
  }
  return std::max(currentWidth, minimums[static_cast<std::size_t>(column)]);
}

}  // namespace netlaro::shell
