#include "devicelist/device_list.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "devicelist/record_field_text.h"

namespace netlaro::devicelist {
namespace {

// A blank default gateway travels and is stored as this text.
constexpr std::string_view kBlankGateway = "255.255.255.255";

// The order in which a refresh visits the cells of a row.
constexpr std::array<int, kColumnCount> kRefreshColumnOrder = {0, 1, 2, 5, 6, 3, 7, 4};

std::string RowNumberText(int row) {
  std::array<char, 16> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%03d", row + 1);
  return buffer.data();
}

std::string MacCellText(std::string_view mac) {
  std::string shown(mac);
  for (char& c : shown) {
    if (c == '-') {
      c = ':';
    }
  }
  return shown;
}

std::string GatewayCellText(std::string_view gateway) {
  // The blank text has no letters, so comparing without regard to letter case
  // is the same as comparing exactly.
  return gateway == kBlankGateway ? std::string() : std::string(gateway);
}

int ValidRecordCount(const discovery::DeviceTable& table) {
  if (table.count < 0) {
    return 0;
  }
  return table.count < table.Capacity() ? table.count : table.Capacity();
}

const discovery::DeviceRecord& RecordAt(const discovery::DeviceTable& table, int index) {
  return table.records[static_cast<std::size_t>(index)];
}

}  // namespace

std::string DeviceCellText(const discovery::DeviceRecord& record, int row, int column) {
  switch (column) {
    case 0:
      return RowNumberText(row);
    case 1:
      return std::string(RecordFieldText(record.model));
    case 2:
      return std::string(RecordFieldText(record.deviceName));
    case 3:
      return MacCellText(RecordFieldText(record.mac));
    case 4:
      return std::string(RecordFieldText(record.dhcp));
    case 5:
      return std::string(RecordFieldText(record.ip));
    case 6:
      return std::string(RecordFieldText(record.subnet));
    case 7:
      return GatewayCellText(RecordFieldText(record.gateway));
    default:
      return {};
  }
}

std::string DeviceCountText(int count, text::UiLanguage language) {
  if (count <= 0) {
    return {};
  }
  return text::FormatCountMessage(count == 1 ? 1 : 2, language, count);
}

void RefreshDeviceList(const discovery::DeviceTable& table, DeviceListView& list,
                       StatusLine& status, text::UiLanguage language, SortState& sortState) {
  sortState.fill(SortDirection::Unsorted);

  const int count = ValidRecordCount(table);
  for (int row = 0; row < count; ++row) {
    const discovery::DeviceRecord& record = RecordAt(table, row);
    for (const int column : kRefreshColumnOrder) {
      const std::string wanted = DeviceCellText(record, row, column);
      if (list.CellText(row, column) == wanted) {
        continue;
      }
      // A row whose number differs does not exist yet: the list only grows
      // during a search, so this appends.
      if (column == 0) {
        list.InsertRow(row, wanted);
      }
      list.SetCellText(row, column, wanted);
    }
  }

  const std::string statusText = DeviceCountText(table.count, language);
  if (status.Text() != statusText) {
    status.SetText(statusText);
  }
}

void RewriteDeviceRows(const discovery::DeviceTable& table, DeviceListView& list) {
  // Only rows that a refresh created are written; none is created here.
  const int shownRows = list.RowCount();
  const int count = ValidRecordCount(table) < shownRows ? ValidRecordCount(table) : shownRows;
  for (int row = 0; row < count; ++row) {
    const discovery::DeviceRecord& record = RecordAt(table, row);
    for (int column = 1; column < kColumnCount; ++column) {
      list.SetCellText(row, column, DeviceCellText(record, row, column));
    }
  }
}

}  // namespace netlaro::devicelist
