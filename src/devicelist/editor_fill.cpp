#include "devicelist/editor_fill.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "devicelist/editor_fields.h"
#include "devicelist/gateway_text.h"
#include "discovery/fixed_text.h"
#include "platform/ipv4_address.h"

namespace netlaro::devicelist {

void FillEditorFromRow(const discovery::DeviceTable& devices, int rowCount, int index,
                       EditorFieldsView& editor) {
  if (index >= rowCount) {
    return;
  }
  // No row has a negative index: such a change empties every field.
  const discovery::DeviceRecord noDevice{};
  const bool isRecord = index >= 0 && index < devices.Capacity();
  const discovery::DeviceRecord& record =
      isRecord ? devices.records[static_cast<std::size_t>(index)] : noDevice;

  editor.SetDeviceNameText(discovery::StoredText(record.deviceName));
  editor.EnableNameField(!IsNameLockedModel(discovery::StoredText(record.model)));
  // In the order the fields are filled. A blank gateway stays blank.
  const std::array<std::pair<AddressField, std::string_view>, 3> addresses = {{
      {AddressField::Ip, discovery::StoredText(record.ip)},
      {AddressField::Subnet, discovery::StoredText(record.subnet)},
      {AddressField::Gateway, ShownGatewayText(discovery::StoredText(record.gateway))},
  }};
  for (const auto& [field, text] : addresses) {
    if (text.empty()) {
      editor.ClearAddressField(field);
    } else {
      editor.SetAddressField(field, platform::TextToIPv4(text));
    }
  }
  editor.UpdateNameField();
}

}  // namespace netlaro::devicelist
