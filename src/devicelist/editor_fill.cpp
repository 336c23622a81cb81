#include "devicelist/editor_fill.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "devicelist/editor_fields.h"
#include "devicelist/ipv4_text.h"

namespace netlaro::devicelist {
namespace {

constexpr int kModelColumn = 1;
constexpr int kNameColumn = 2;

struct AddressCell {
  AddressField field;
  int column;
};

// In the order the fields are filled.
constexpr std::array<AddressCell, 3> kAddressCells = {{
    {AddressField::Ip, 5},
    {AddressField::Subnet, 6},
    {AddressField::Gateway, 7},
}};

}  // namespace

std::uint32_t TextToIPv4(std::string_view text) {
  return ParseDottedIpv4(text).value_or(0);
}

void FillEditorFromRow(DeviceListView& list, int index, EditorFieldsView& editor) {
  if (index >= list.RowCount()) {
    return;
  }
  // No row has a negative index: such a change empties every field, and the
  // list is not asked for cells that it does not have.
  const bool isRow = index >= 0;
  const auto cell = [&](int column) {
    return isRow ? list.CellText(index, column) : std::string();
  };

  const std::string model = cell(kModelColumn);
  editor.SetDeviceNameText(cell(kNameColumn));
  editor.EnableNameField(!IsNameLockedModel(model));
  for (const AddressCell& address : kAddressCells) {
    // A blank gateway is shown as an empty cell and stays blank here.
    const std::string text = cell(address.column);
    if (text.empty()) {
      editor.ClearAddressField(address.field);
    } else {
      editor.SetAddressField(address.field, TextToIPv4(text));
    }
  }
  editor.UpdateNameField();
}

}  // namespace netlaro::devicelist
