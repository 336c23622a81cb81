#pragma once

#include "devicelist/editor_fields_view.h"
#include "discovery/device_table.h"

namespace netlaro::devicelist {

// Fills the editor from the record that row `index` of the list shows (row i
// shows record i): the device name, the name field disabled for a
// name-locked model, each address field set from the record's text, or
// blanked when the text is empty or is the blank gateway (a text that is not
// an address shows as 0.0.0.0). An index at or past the list's `rowCount`
// changes nothing; a negative index (a change of all rows) clears the editor.
void FillEditorFromRow(const discovery::DeviceTable& devices, int rowCount, int index,
                       EditorFieldsView& editor);

}  // namespace netlaro::devicelist
