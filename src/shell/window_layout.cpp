/*
 * Computes where the window's controls go after a size change, without touching any window. The
 * right-hand column hangs from the client area's right edge, and the list takes the width left
 * over. Tops and heights in the column come unchanged from the current rectangles, so only the
 * list grows with the height.
 */
#include "shell/window_layout.h"

#include "shell/resources/control_ids.h"

namespace netlaro::shell {
namespace {

ControlRect AtLeft(ControlRect rect, int left) {
  rect.left = left;
  return rect;
}

ControlRect AtLeftWithWidth(ControlRect rect, int left, int width) {
  rect.left = left;
  rect.width = width;
  return rect;
}

}  // namespace

std::vector<ControlPlacement> LayOutControls(int cx, int cy, const ControlRects& current) {
  // For cx = 600 and an IP field 150 wide, right is 585, x is 435 and the list gets 435 - 15 - 20
  // = 400 pixels.
  const int w = current.ipField.width;
  const int right = cx - kRightMargin;
  const int x = right - w;
  std::vector<ControlPlacement> placements;
  // From top 29 with height cy - 48, the list ends 19 pixels above the bottom edge.
  placements.push_back(
      {IDC_DEVICE_LIST, {kListLeft, 29, x - kListToControls - kListLeft, cy - 48}});
  placements.push_back({IDC_SEARCH, AtLeft(current.search, x)});
  placements.push_back({IDC_CANCEL_SEARCH, AtLeft(current.cancel, x + 20 + current.cancel.width)});
  placements.push_back({IDC_NAME_LABEL, AtLeftWithWidth(current.nameLabel, x, w)});
  placements.push_back({IDC_NAME_EDIT, AtLeftWithWidth(current.nameField, x, w)});
  placements.push_back({IDC_IP_LABEL, AtLeftWithWidth(current.ipLabel, x, w)});
  placements.push_back({IDC_IP_ADDRESS, AtLeftWithWidth(current.ipField, x, w)});
  placements.push_back({IDC_SUBNET_LABEL, AtLeftWithWidth(current.subnetLabel, x, w)});
  placements.push_back({IDC_SUBNET_MASK, AtLeftWithWidth(current.subnetField, x, w)});
  placements.push_back({IDC_GATEWAY_LABEL, AtLeftWithWidth(current.gatewayLabel, x, w)});
  placements.push_back({IDC_GATEWAY, AtLeftWithWidth(current.gatewayField, x, w)});
  placements.push_back({IDC_SETTING, AtLeft(current.setting, x)});
  placements.push_back({IDC_STATUS_LINE, AtLeft(current.status, x)});
  placements.push_back({IDC_CLOSE, AtLeft(current.close, x + 50)});
  return placements;
}

}  // namespace netlaro::shell
