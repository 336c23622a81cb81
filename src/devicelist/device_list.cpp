/*
 * Writes the device table's records into the cells of the shown list, and the device count into
 * the status line. A refresh writes only cells that differ and inserts rows that are missing,
 * while a rewrite overwrites the cells of rows already shown, as is needed after a sort has moved
 * records. Both take each text from DeviceCellText, which calls the cellText function of the
 * column's entry in kListColumns.
 */
#include "devicelist/device_list.h"

#include <cstddef>
#include <string>

namespace netlaro::devicelist {
namespace {

// The stored count is limited to 0 up to Capacity(), so that loops bounded by it stay inside the
// records array.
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
  if (!IsListColumn(column)) {
    return {};
  }
  return kListColumns[static_cast<std::size_t>(column)].cellText(record, row);
}

std::string DeviceCountText(int count, text::UiLanguage language) {
  if (count <= 0) {
    return {};
  }
  return text::FormatCountMessage(count == 1 ? 1 : 2, language, count);
}

void RefreshDeviceList(const discovery::DeviceTable& table, DeviceListView& list,
                       StatusLine& status, text::UiLanguage language, SortState& sortState) {
  // With every column Unsorted, the next header click on a sortable column sorts ascending.
  sortState.fill(SortDirection::Unsorted);

  const int count = ValidRecordCount(table);
  for (int row = 0; row < count; ++row) {
    const discovery::DeviceRecord& record = RecordAt(table, row);
    for (const int column : kRefreshColumnOrder) {
      const std::string wanted = DeviceCellText(record, row, column);
      // A missing row reads as empty, so its row number differs and leads to the insert below,
      // while cells meant to be empty are skipped.
      if (list.CellText(row, column) == wanted) {
        continue;
      }
      // A row whose number differs does not exist yet: the list only grows
      // during a search, so this appends.
      if (column == kRowNumberColumn) {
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
  // With 10 records and 7 shown rows, only rows 0 to 6 are written.
  const int count = ValidRecordCount(table) < shownRows ? ValidRecordCount(table) : shownRows;
  for (int row = 0; row < count; ++row) {
    const discovery::DeviceRecord& record = RecordAt(table, row);
    for (int column = 0; column < kColumnCount; ++column) {
      if (column == kRowNumberColumn) {
        continue;  // rows keep their numbers
      }
      list.SetCellText(row, column, DeviceCellText(record, row, column));
    }
  }
}

}  // namespace netlaro::devicelist
