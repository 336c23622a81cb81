#pragma once

#include <cstdint>
#include <string_view>

#include "devicelist/device_list_view.h"
#include "devicelist/editor_fields_view.h"

namespace netlaro::devicelist {

// The address of a dotted IPv4 text, first octet in the top byte; 0 when the
// text is not a valid address (see ParseDottedIpv4).
[[nodiscard]] std::uint32_t TextToIPv4(std::string_view text);

// Fills the editor from row `index` of the list as the list shows it: the
// device name, the name field disabled for a name-locked model, each address
// field set from its cell or blanked when the cell is empty (an invalid
// address shows as 0.0.0.0). An index at or past the last row changes
// nothing; a negative index (a change of all rows) clears the editor.
void FillEditorFromRow(DeviceListView& list, int index, EditorFieldsView& editor);

}  // namespace netlaro::devicelist
