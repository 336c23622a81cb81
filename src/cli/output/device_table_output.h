#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/output/json_output.h"
#include "cli/output/listed_device_marks.h"
#include "discovery/device_table.h"
#include "text/messages.h"

namespace netlaro::cli {

// The device table as the list shows it: eight columns with their headers in
// `language` and the list's cell texts, then a Notes column with each
// device's marks (by record index; a record without an entry has none),
// aligned for a terminal. Control bytes that a device sent are shown as \xNN,
// so they cannot steer the terminal.
[[nodiscard]] std::string FormatDeviceTableText(const discovery::DeviceTable& table,
                                                text::UiLanguage language,
                                                const DeviceMarkList& marks = {});

// The columns of a terminal that a text takes as the table shows it (wide
// East Asian characters two, a byte shown as \xNN four).
[[nodiscard]] int TerminalColumns(std::string_view text);

// RFC 4180: a header row of the JSON keys (the same in every language) and
// `notes`, then one row per device with the list's cell texts and its marks;
// CRLF line ends; fields quoted when they hold a comma, quote, CR or LF.
[[nodiscard]] std::string FormatDeviceTableCsv(const discovery::DeviceTable& table,
                                               const DeviceMarkList& marks = {});

// Rows of cells (the first the header) aligned for a terminal as the device
// table is, control bytes shown as \xNN.
[[nodiscard]] std::string FormatAlignedRows(const std::vector<std::vector<std::string>>& rows);

// Rows of cells as RFC 4180 CSV, as the device table's.
[[nodiscard]] std::string FormatCsvRows(const std::vector<std::vector<std::string>>& rows);

// The device table's header cells in `language`, with Notes last; and the
// machine-readable ones, the JSON keys and notes.
[[nodiscard]] std::vector<std::string> DeviceHeaderCells(text::UiLanguage language);
[[nodiscard]] std::vector<std::string> DeviceKeyCells();

// The devices as `DeviceJson` gives them, with their marks.
[[nodiscard]] Json DeviceTableJson(const discovery::DeviceTable& table,
                                   const DeviceMarkList& marks = {});

// DeviceTableJson as a document. Always valid JSON.
[[nodiscard]] std::string FormatDeviceTableJson(const discovery::DeviceTable& table,
                                                const DeviceMarkList& marks = {});

}  // namespace netlaro::cli
