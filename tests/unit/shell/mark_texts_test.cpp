/*
 * Checks what a device's marks lead to: whether it counts as out of reach, the reasons listed for
 * it, and one sentence for the whole list. The first two take the marks of one device, while the
 * sentence takes a list with one entry per device, empty for a device without marks.
 */
#include "shell/mark_texts.h"

#include <gtest/gtest.h>

namespace netlaro::shell {
namespace {

using devicelist::DeviceMark;

TEST(MarkTextsTest, OnlyAnAddressSharedOrOfThisPcDrawsARowApart) {
  EXPECT_TRUE(MarksKeepDeviceOutOfReach({DeviceMark::IpConflict}));
  EXPECT_TRUE(MarksKeepDeviceOutOfReach({DeviceMark::HostIp}));
  EXPECT_TRUE(MarksKeepDeviceOutOfReach({DeviceMark::IpConflict, DeviceMark::OffSubnet}));
  EXPECT_FALSE(MarksKeepDeviceOutOfReach({DeviceMark::OffSubnet}));
  EXPECT_FALSE(MarksKeepDeviceOutOfReach({DeviceMark::InvalidIp}));
  EXPECT_FALSE(MarksKeepDeviceOutOfReach({}));
}

TEST(MarkTextsTest, ReasonsAreOneLineEachAndNoneWithoutMarks) {
  EXPECT_EQ("", MarkReasons({}, text::kEnglish));
  EXPECT_EQ(
      "Another device uses the same IP address.\r\n"
      "The IP address lies outside the network the device answered on.",
      MarkReasons({DeviceMark::IpConflict, DeviceMark::OffSubnet}, text::kEnglish));
  EXPECT_EQ("IP アドレスが正しくありません。",
            MarkReasons({DeviceMark::InvalidIp}, text::kJapanese));
}

TEST(MarkTextsTest, TheStatusSentenceCountsSharingDevicesFirst) {
  // Devices 0 and 2 carry IpConflict, hence "2 devices". The last one's HostIp goes unmentioned,
  // because sharing takes precedence.
  const devicelist::DeviceMarkList clash{
      {DeviceMark::IpConflict}, {}, {DeviceMark::IpConflict}, {DeviceMark::HostIp}};
  EXPECT_EQ("2 devices share an address.", MarksSentence(clash, text::kEnglish));
  EXPECT_EQ("2 台が同じアドレスを使っています。", MarksSentence(clash, text::kJapanese));
  EXPECT_EQ("1 device uses this PC's address.",
            MarksSentence({{}, {DeviceMark::HostIp}}, text::kEnglish));
  EXPECT_EQ("",
            MarksSentence({{}, {DeviceMark::OffSubnet}, {DeviceMark::InvalidIp}}, text::kEnglish));
}

}  // namespace
}  // namespace netlaro::shell
