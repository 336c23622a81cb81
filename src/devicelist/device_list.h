#pragma once

#include <string>

#include "devicelist/device_list_view.h"
#include "devicelist/sort_state.h"
#include "discovery/device_table.h"
#include "text/messages.h"

namespace netlaro::devicelist {

// The text that column `column` of row `row` shows for `record`: the row
// number "%03d", the record's texts, the MAC with "-" shown as ":", and a
// gateway of 255.255.255.255 shown empty.
[[nodiscard]] std::string DeviceCellText(const discovery::DeviceRecord& record, int row,
                                         int column);

// The status text for `count` devices in `language`: empty for none.
[[nodiscard]] std::string DeviceCountText(int count, text::UiLanguage language);

// Brings rows, cells and status line up to date, writing only what differs;
// sets every column of `sortState` to Unsorted.
void RefreshDeviceList(const discovery::DeviceTable& table, DeviceListView& list,
                       StatusLine& status, text::UiLanguage language, SortState& sortState);

// Writes columns 1 to 7 of every row from the table, without comparing.
void RewriteDeviceRows(const discovery::DeviceTable& table, DeviceListView& list);

}  // namespace netlaro::devicelist
