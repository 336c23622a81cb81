#pragma once

#include <array>

#include "text/messages.h"

namespace netlaro::shell {

inline constexpr int kListColumnCount = 8;
using ColumnWidths = std::array<int, kListColumnCount>;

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

// One list column: its header text and the narrowest it may be made.
struct DeviceListColumn {
  text::MessageId header;
  int minimumWidth;
};

inline constexpr std::array<DeviceListColumn, kListColumnCount> DeviceListColumns{{
    {text::kMsgColumnNumber, 40},
    {text::kMsgColumnModel, 80},
    {text::kMsgColumnDeviceName, 80},
    {text::kMsgColumnMac, 120},
    {text::kMsgColumnDhcp, 60},
    {text::kMsgColumnIp, 100},
    {text::kMsgColumnSubnet, 100},
    {text::kMsgColumnGateway, 100},
}};

// The width column `column` must have after a divider double-click, given its
// current width; nothing for a column index outside the list.
[[nodiscard]] int WidthAtLeastMinimum(int column, int currentWidth);
[[nodiscard]] bool IsListColumn(int column);

// Each column's narrowest width at the system's scaling: its fixed minimum or
// the width its header text needs there, the larger; so larger text scaling
// never cuts a header.
[[nodiscard]] ColumnWidths ColumnMinimums(const ColumnWidths& headerTextWidths);
// `widths`, each raised to its minimum.
[[nodiscard]] ColumnWidths WidthsAtLeast(ColumnWidths widths, const ColumnWidths& minimums);
// As above, against minimums of the system's scaling.
[[nodiscard]] int WidthAtLeastMinimum(const ColumnWidths& minimums, int column, int currentWidth);

}  // namespace netlaro::shell
