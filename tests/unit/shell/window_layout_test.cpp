/*
 * Checks LayOutControls, which takes the window's width and height and the controls' present
 * rectangles and returns a new rectangle for each control it moves. The right column keeps its
 * distance from the right edge, and the list takes the remaining space.
 */
#include "shell/window_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/resources/control_ids.h"

namespace netlaro::shell {
namespace {

// The controls as preset 1 lays them out at 96 dots per inch (rounded).
ControlRects Preset1Rects() {
  ControlRects r;
  r.list = {20, 29, 735, 392};
  r.search = {768, 28, 63, 23};
  r.cancel = {851, 28, 60, 23};
  r.nameLabel = {770, 65, 168, 13};
  r.nameField = {767, 80, 167, 23};
  r.ipLabel = {770, 111, 168, 13};
  r.ipField = {768, 128, 170, 24};
  r.subnetLabel = {770, 163, 168, 13};
  r.subnetField = {768, 182, 170, 24};
  r.gatewayLabel = {770, 218, 168, 13};
  r.gatewayField = {768, 236, 170, 24};
  r.setting = {768, 276, 75, 23};
  r.status = {770, 309, 168, 59};
  r.close = {815, 377, 75, 23};
  return r;
}

// ADD_FAILURE does not end the test, so a missing control is reported by id and the caller goes on
// with an empty rectangle.
ControlRect PlacementOf(const std::vector<ControlPlacement>& placements, int id) {
  for (const ControlPlacement& p : placements) {
    if (p.id == id) {
      return p.rect;
    }
  }
  ADD_FAILURE() << "control " << id << " not placed";
  return {};
}

TEST(LayOutControls, RightColumnFollowsTheRightEdgeAndTheListFillsTheRest) {
  const ControlRects before = Preset1Rects();
  for (const auto& [cx, cy] : {std::pair{944, 441}, std::pair{1600, 900}, std::pair{0, 0}}) {
    SCOPED_TRACE(testing::Message() << cx << "x" << cy);
    const std::vector<ControlPlacement> placed = LayOutControls(cx, cy, before);
    // The column's left edge: a margin of 15 and the IP field's width of 170 off the right side.
    // For 944 this is 759, so the list is 759 - 35 = 724 wide. For 0 it is -185 and the list's
    // width -220: sizes are expected to go negative, not to be held at 0.
    const int x = cx - 15 - 170;
    EXPECT_EQ((ControlRect{20, 29, x - 35, cy - 48}), PlacementOf(placed, IDC_DEVICE_LIST));
    EXPECT_EQ((ControlRect{x, 28, 63, 23}), PlacementOf(placed, IDC_SEARCH));
    EXPECT_EQ((ControlRect{x + 20 + 60, 28, 60, 23}), PlacementOf(placed, IDC_CANCEL_SEARCH));
    // The labels and fields take the IP address field's width; tops stay.
    EXPECT_EQ((ControlRect{x, 65, 170, 13}), PlacementOf(placed, IDC_NAME_LABEL));
    EXPECT_EQ((ControlRect{x, 80, 170, 23}), PlacementOf(placed, IDC_NAME_EDIT));
    EXPECT_EQ((ControlRect{x, 236, 170, 24}), PlacementOf(placed, IDC_GATEWAY));
    EXPECT_EQ((ControlRect{x, 276, 75, 23}), PlacementOf(placed, IDC_SETTING));
    EXPECT_EQ((ControlRect{x, 309, 168, 59}), PlacementOf(placed, IDC_STATUS_LINE));
    EXPECT_EQ((ControlRect{x + 50, 377, 75, 23}), PlacementOf(placed, IDC_CLOSE));
  }
}

TEST(LayOutControls, MovesEveryControlButTheHintLineInOrder) {
  const std::vector<ControlPlacement> placed = LayOutControls(944, 441, Preset1Rects());
  std::vector<int> ids;
  for (const ControlPlacement& p : placed) {
    ids.push_back(p.id);
  }
  // An exact match of all 14 ids in sequence, so an additional, missing or reordered placement
  // fails.
  EXPECT_THAT(ids, testing::ElementsAre(IDC_DEVICE_LIST, IDC_SEARCH, IDC_CANCEL_SEARCH,
                                        IDC_NAME_LABEL, IDC_NAME_EDIT, IDC_IP_LABEL, IDC_IP_ADDRESS,
                                        IDC_SUBNET_LABEL, IDC_SUBNET_MASK, IDC_GATEWAY_LABEL,
                                        IDC_GATEWAY, IDC_SETTING, IDC_STATUS_LINE, IDC_CLOSE));
}

}  // namespace
}  // namespace netlaro::shell
