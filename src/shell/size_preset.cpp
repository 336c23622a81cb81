#include "shell/size_preset.h"

#include <algorithm>
#include <cstddef>

namespace netlaro::shell {

SizePreset ChooseSizePreset(int closeButtonBottom) {
  // The margin below the Close button that the smallest window leaves.
  const int b = closeButtonBottom + 20;
  if (b < 480) {
    return kSmallPreset;
  }
  if (b < 600) {
    return kMediumPreset;
  }
  return kLargePreset;
}

bool IsListColumn(int column) {
  return column >= 0 && column < kListColumnCount;
}

int WidthAtLeastMinimum(int column, int currentWidth) {
  if (!IsListColumn(column)) {
    return currentWidth;
  }
  return std::max(currentWidth, DeviceListColumns[static_cast<std::size_t>(column)].minimumWidth);
}

}  // namespace netlaro::shell
