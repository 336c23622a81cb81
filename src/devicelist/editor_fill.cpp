#include "devicelist/editor_fill.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "devicelist/editor_fields.h"
#include "devicelist/ipv4_text.h"
#include "devicelist/list_columns.h"

namespace netlaro::devicelist {
namespace {

struct AddressCell {
  AddressField field;
  EditorField source;
};

// In the order the fields are filled.
constexpr std::array<AddressCell, 3> kAddressCells = {{
    {AddressField::Ip, EditorField::Ip},
    {AddressField::Subnet, EditorField::Subnet},
    {AddressField::Gateway, EditorField::Gateway},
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
  const auto cell = [&](EditorField field) {
    return isRow ? list.CellText(index, EditorFieldColumn(field)) : std::string();
  };

  const std::string model = cell(EditorField::NameLock);
  editor.SetDeviceNameText(cell(EditorField::DeviceName));
  editor.EnableNameField(!IsNameLockedModel(model));
  for (const AddressCell& address : kAddressCells) {
    // A blank gateway is shown as an empty cell and stays blank here.
    const std::string text = cell(address.source);
    if (text.empty()) {
      editor.ClearAddressField(address.field);
    } else {
      editor.SetAddressField(address.field, TextToIPv4(text));
    }
  }
  editor.UpdateNameField();
}

}  // namespace netlaro::devicelist
