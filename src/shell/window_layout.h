#pragma once

#include <vector>

namespace netlaro::shell {

// A control's rectangle in the window's client coordinates, pixels.
struct ControlRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ControlRect&, const ControlRect&) = default;
};

// Where one control goes.
struct ControlPlacement {
  int id = 0;
  ControlRect rect;
  friend bool operator==(const ControlPlacement&, const ControlPlacement&) = default;
};

// The controls' rectangles before a size change, in client coordinates; a
// control's id says which is which.
struct ControlRects {
  ControlRect list, search, cancel, nameLabel, nameField, ipLabel, ipField, subnetLabel,
      subnetField, gatewayLabel, gatewayField, setting, status, close;
};

// The layout's fixed distances, pixels: the list's left edge, the gap between
// the list and the column of controls, and the column's right margin.
inline constexpr int kListLeft = 20;
inline constexpr int kListToControls = 15;
inline constexpr int kRightMargin = 15;

// Where every moved control goes for a client area of cx by cy pixels, in the
// order they are moved: the list fills the left, the column of controls on the
// right keeps its shape and follows the right edge, taking the IP address
// field's width. The hint line below the list is not moved.
[[nodiscard]] std::vector<ControlPlacement> LayOutControls(int cx, int cy,
                                                           const ControlRects& current);

}  // namespace netlaro::shell
