/*
 * Checks how the editor fields follow the selected list row. TextToIPv4 turns a cell's text into a
 * number, and FillEditorFromRow reads the row's cells and sets the name and the three address
 * fields. A negative index clears the editor, while an index past the last row leaves it as it
 * was. The fakes count list reads and editor calls, so the tests can also prove that nothing was
 * touched.
 */
#include "devicelist/editor_fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "fakes/fake_device_list_view.h"
#include "fakes/fake_editor_fields_view.h"

namespace netlaro::devicelist {
namespace {

using testing::FakeDeviceListView;
using testing::FakeEditorFieldsView;

// The octets 10, 77, 1 and 20 are 0A, 4D, 01 and 14 in hexadecimal, giving 0x0A4D0114. Leading
// zeros and trailing spaces make a text invalid, and the result is then 0, the same number as
// 0.0.0.0.
TEST(TextToIPv4, FirstOctetInTheTopByteAndZeroWhenInvalid) {
  EXPECT_EQ(0x0A4D0114u, TextToIPv4("10.77.1.20"));
  EXPECT_EQ(0xFFFFFFFFu, TextToIPv4("255.255.255.255"));
  for (const char* invalid : {"", "10.77.1", "10.77.1.256", "010.77.1.20", "10.77.1.20 "}) {
    SCOPED_TRACE(invalid);
    EXPECT_EQ(0u, TextToIPv4(invalid));
  }
}

class FillEditorFromRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cells as the list shows them: a blank gateway is an empty cell.
    list.rows = {
        {"001", "ZD-KR270", "Lobby", "", "Off", "10.77.1.20", "255.255.255.0", "10.77.1.1"},
        {"002", "CAM-100", "LongName123", "", "On", "10.77.2.7", "255.255.0.0", ""},
        {"003", "zd-Kr270", "Gate", "", "Off", "not an ip", "0.0.0.0", "10.77.1.300"},
        {"004", "ZD-KR2700", "\xC3\xA9t\xC3\xA9", "", "Off", "", "", ""},
    };
  }

  FakeDeviceListView list;
  FakeEditorFieldsView editor;
};

// The name field is locked when the whole model text matches without regard to case: "zd-Kr270"
// locks it, but the longer "ZD-KR2700" does not.
TEST_F(FillEditorFromRowTest, RowsFillTheFields) {
  struct Case {
    int row;
    std::string name;
    bool nameEnabled;
    std::optional<std::uint32_t> ip;
    std::optional<std::uint32_t> subnet;
    std::optional<std::uint32_t> gateway;
  };
  // Taken in this order with one editor, so each row also replaces what the
  // row before left behind.
  const Case cases[] = {
      {0, "Lobby", false, 0x0A4D0114, 0xFFFFFF00, 0x0A4D0101},         // locked model
      {1, "LongName123", true, 0x0A4D0207, 0xFFFF0000, std::nullopt},  // shown whole; blank gateway
      {2, "Gate", false, 0, 0, 0},  // locked in other case; invalid texts show 0.0.0.0
      {3, "\xC3\xA9t\xC3\xA9", true, std::nullopt, std::nullopt, std::nullopt},  // shown unfiltered
      {0, "Lobby", false, 0x0A4D0114, 0xFFFFFF00, 0x0A4D0101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    FillEditorFromRow(list, c.row, editor);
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
    // Row 0 fills every field and locks the name first, so clearing has something to undo,
    // including the lock.
    FillEditorFromRow(list, 0, editor);
    const int readsBefore = list.reads;
    FillEditorFromRow(list, index, editor);
    EXPECT_EQ("", editor.deviceNameText);
    EXPECT_EQ("", editor.nameFieldText);
    EXPECT_TRUE(editor.nameFieldEnabled);
    for (const AddressField field :
         {AddressField::Ip, AddressField::Subnet, AddressField::Gateway}) {
      EXPECT_EQ(std::nullopt, editor.Address(field));
    }
    // The index alone decides on clearing, so no cell may be read for it.
    EXPECT_EQ(readsBefore, list.reads);
  }
}

TEST_F(FillEditorFromRowTest, IndexAtOrPastTheEndChangesNothing) {
  FillEditorFromRow(list, 0, editor);
  const int callsBefore = editor.calls;
  // The list has four rows, so 4 is the first index past the end.
  for (const int index : {4, 5, 1000}) {
    SCOPED_TRACE(index);
    FillEditorFromRow(list, index, editor);
    EXPECT_EQ(callsBefore, editor.calls);
  }
  EXPECT_EQ("Lobby", editor.nameFieldText);

  // An empty list, as after a search starts: row 0 is gone.
  list.rows.clear();
  FillEditorFromRow(list, 0, editor);
  EXPECT_EQ(callsBefore, editor.calls);
}

}  // namespace
}  // namespace netlaro::devicelist
