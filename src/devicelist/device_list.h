#pragma once

#include <string>

#include "devicelist/device_list_view.h"
#include "devicelist/list_columns.h"
#include "devicelist/sort_state.h"
#include "discovery/device_table.h"
#include "text/messages.h"

namespace netlaro::devicelist {

// The text that column `column` of row `row` shows for `record`: the row
// number "%03d", the record's texts, the MAC with "-" shown as ":", and a
// blank gateway shown empty. Empty for a column outside the list.
[[nodiscard]] std::string DeviceCellText(const discovery::DeviceRecord& record, int row,
                                         int column);

// The status text for `count` devices in `language`: empty for none.
[[nodiscard]] std::string DeviceCountText(int count, text::UiLanguage language);

// Brings rows, cells and status line up to date, writing only what differs;
// sets every column of `sortState` to Unsorted.
void RefreshDeviceList(const discovery::DeviceTable& table, DeviceListView& list,
                       StatusLine& status, text::UiLanguage language, SortState& sortState);

// Writes every column but the row number of every shown row from the table, without comparing.
void RewriteDeviceRows(const discovery::DeviceTable& table, DeviceListView& list);

}  // namespace netlaro::devicelist
