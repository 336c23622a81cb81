#include "devicelist/editor_fill.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "devicelist/device_records.h"
#include "fakes/fake_editor_fields_view.h"
#include "platform/ipv4_address.h"

namespace netlaro::devicelist {
namespace {

using platform::Ipv4Address;
using testing::AppendRecord;
using testing::FakeEditorFieldsView;

class FillEditorFromRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Records as the devices sent them: a blank gateway is 255.255.255.255.
    AppendRecord(devices, {.model = "ZD-KR270",
                           .deviceName = "Lobby",
                           .ip = "10.77.1.20",
                           .subnet = "255.255.255.0",
                           .gateway = "10.77.1.1"});
    AppendRecord(devices, {.model = "CAM-100",
                           .deviceName = "LongName123",
                           .ip = "10.77.2.7",
                           .subnet = "255.255.0.0",
                           .gateway = "255.255.255.255"});
    AppendRecord(devices, {.model = "zd-Kr270",
                           .deviceName = "Gate",
                           .ip = "not an ip",
                           .subnet = "0.0.0.0",
                           .gateway = "10.77.1.300"});
    AppendRecord(devices, {.model = "ZD-KR2700",
                           .deviceName = "\xC3\xA9t\xC3\xA9",
                           .ip = "",
                           .subnet = "",
                           .gateway = ""});
    AppendRecord(devices, {.model = "CAM-100",
                           .deviceName = "Zeros",
                           .ip = "010.77.1.20",
                           .subnet = "255.255.255.0",
                           .gateway = ""});
  }

  void Fill(int index) { FillEditorFromRow(devices, devices.count, index, editor); }

  discovery::DeviceTable devices;
  FakeEditorFieldsView editor;
};

TEST_F(FillEditorFromRowTest, RecordsFillTheFields) {
  struct Case {
    int row;
    std::string name;
    bool nameEnabled;
    std::optional<Ipv4Address> ip;
    std::optional<Ipv4Address> subnet;
    std::optional<Ipv4Address> gateway;
  };
  const Ipv4Address zero;
  // Taken in this order with one editor, so each row also replaces what the
  // row before left behind.
  const Case cases[] = {
      // A locked model.
      {0, "Lobby", false, Ipv4Address::FromOctets(10, 77, 1, 20),
       Ipv4Address::FromOctets(255, 255, 255, 0), Ipv4Address::FromOctets(10, 77, 1, 1)},
      // Shown whole; the blank gateway leaves its field blank.
      {1, "LongName123", true, Ipv4Address::FromOctets(10, 77, 2, 7),
       Ipv4Address::FromOctets(255, 255, 0, 0), std::nullopt},
      // Locked in other case; texts that are no address show 0.0.0.0.
      {2, "Gate", false, zero, zero, zero},
      // Shown unfiltered; empty texts blank their fields.
      {3, "\xC3\xA9t\xC3\xA9", true, std::nullopt, std::nullopt, std::nullopt},
      // Leading zeros are no strict dotted quad: 0.0.0.0.
      {4, "Zeros", true, zero, Ipv4Address::FromOctets(255, 255, 255, 0), std::nullopt},
      {0, "Lobby", false, Ipv4Address::FromOctets(10, 77, 1, 20),
       Ipv4Address::FromOctets(255, 255, 255, 0), Ipv4Address::FromOctets(10, 77, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Fill(c.row);
    EXPECT_EQ(c.name, editor.deviceNameText);
    EXPECT_EQ(c.name, editor.nameFieldText);
    EXPECT_EQ(c.nameEnabled, editor.nameFieldEnabled);
    EXPECT_EQ(c.ip, editor.Address(AddressField::Ip));
    EXPECT_EQ(c.subnet, editor.Address(AddressField::Subnet));
    EXPECT_EQ(c.gateway, editor.Address(AddressField::Gateway));
  }
}

TEST_F(FillEditorFromRowTest, NegativeIndexClearsTheEditor) {
  for (const int index : {-1, -7}) {
    SCOPED_TRACE(index);
    Fill(0);
    Fill(index);
    EXPECT_EQ("", editor.deviceNameText);
    EXPECT_EQ("", editor.nameFieldText);
    EXPECT_TRUE(editor.nameFieldEnabled);
    for (const AddressField field :
         {AddressField::Ip, AddressField::Subnet, AddressField::Gateway}) {
      EXPECT_EQ(std::nullopt, editor.Address(field));
    }
  }
}

TEST_F(FillEditorFromRowTest, IndexAtOrPastTheListsRowsChangesNothing) {
  Fill(0);
  const int callsBefore = editor.calls;
  for (const int index : {5, 6, 1000}) {
    SCOPED_TRACE(index);
    Fill(index);
    EXPECT_EQ(callsBefore, editor.calls);
  }
  EXPECT_EQ("Lobby", editor.nameFieldText);

  // The list decides, not the table: a record the list does not show yet
  // (a search added it after the last refresh) fills nothing.
  FillEditorFromRow(devices, 4, 4, editor);
  EXPECT_EQ(callsBefore, editor.calls);
  // An empty list, as after a search starts: row 0 is gone.
  FillEditorFromRow(devices, 0, 0, editor);
  EXPECT_EQ(callsBefore, editor.calls);
}

}  // namespace
}  // namespace netlaro::devicelist
