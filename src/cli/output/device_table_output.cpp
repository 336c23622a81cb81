#include "cli/output/device_table_output.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "cli/output/json_output.h"
#include "devicelist/device_list.h"

namespace netlaro::cli {
namespace {

using devicelist::kColumnCount;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0.
std::size_t Utf8SequenceLength(std::string_view bytes, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    minimum = 0x80;
    codePoint = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    minimum = 0x800;
    codePoint = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    minimum = 0x10000;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (bytes.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) {
      return 0;
    }
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) {
    return 0;
  }
  return length;
}

// Columns of a terminal that a code point takes: two for the wide East Asian ranges.
int DisplayWidth(char32_t c) {
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                    (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                    (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                    (c >= 0xFFE0 && c <= 0xFFE6);
  return wide ? 2 : 1;
}

// A cell for the terminal: control bytes and bytes that are not UTF-8 as \xNN.
struct ShownCell {
  std::string text;
  int width = 0;
};

ShownCell ShowForTerminal(std::string_view bytes) {
  ShownCell shown;
  while (!bytes.empty()) {
    char32_t codePoint = 0;
    const std::size_t length = Utf8SequenceLength(bytes, codePoint);
    if (length == 0 || codePoint < 0x20 || codePoint == 0x7F ||
        (codePoint >= 0x80 && codePoint < 0xA0)) {
      const std::size_t escaped = length == 0 ? 1 : length;
      for (std::size_t i = 0; i < escaped; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        shown.text += "\\x";
        shown.text += kHexDigits[byte >> 4];
        shown.text += kHexDigits[byte & 0x0F];
        shown.width += 4;
      }
      bytes.remove_prefix(escaped);
      continue;
    }
    shown.text.append(bytes.substr(0, length));
    shown.width += DisplayWidth(codePoint);
    bytes.remove_prefix(length);
  }
  return shown;
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') {
      quoted += '"';
    }
  }
  quoted += '"';
  return quoted;
}

// The bytes as UTF-8: each byte that does not belong to a UTF-8 sequence
// becomes U+FFFD, as the JSON shows it.
std::string Utf8Text(std::string_view bytes) {
  std::string text;
  while (!bytes.empty()) {
    char32_t codePoint = 0;
    const std::size_t length = Utf8SequenceLength(bytes, codePoint);
    if (length == 0) {
      text += "\xEF\xBF\xBD";
      bytes.remove_prefix(1);
      continue;
    }
    text.append(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  return text;
}

// The list's columns and the Notes column after them.
constexpr int kOutputColumns = kColumnCount + 1;
using Row = std::array<std::string, kOutputColumns>;

// The Notes header; the window's list has no such column, so the catalogue has no entry.
std::string NotesHeader(text::UiLanguage language) {
  return language == text::kJapanese ? "備考" : "Notes";
}

std::vector<devicelist::DeviceMark> MarksOf(const DeviceMarkList& marks, int row) {
  const auto index = static_cast<std::size_t>(row);
  return index < marks.size() ? marks[index] : std::vector<devicelist::DeviceMark>{};
}

Row HeaderRow(text::UiLanguage language) {
  Row header;
  for (std::size_t column = 0; column < devicelist::kListColumns.size(); ++column) {
    header[column] = text::GetMessageText(devicelist::kListColumns[column].header, language);
  }
  header[kColumnCount] = NotesHeader(language);
  return header;
}

// Machine-readable headers are the JSON keys, the same in every language.
Row KeyRow() {
  Row header;
  for (std::size_t column = 0; column < kDeviceKeys.size(); ++column) {
    header[column] = std::string(kDeviceKeys[column]);
  }
  header[kColumnCount] = "notes";
  return header;
}

// `language` for the Notes words: English keeps the codes, as machine output does.
std::vector<Row> Rows(const discovery::DeviceTable& table, const DeviceMarkList& marks, Row header,
                      text::UiLanguage language = text::kEnglish) {
  std::vector<Row> rows;
  rows.push_back(std::move(header));
  for (int row = 0; row < table.count; ++row) {
    Row cells;
    for (int column = 0; column < kColumnCount; ++column) {
      cells[static_cast<std::size_t>(column)] =
          devicelist::DeviceCellText(table.records[static_cast<std::size_t>(row)], row, column);
    }
    cells[kColumnCount] = MarksText(MarksOf(marks, row), language);
    rows.push_back(cells);
  }
  return rows;
}

std::vector<std::vector<std::string>> AsVectors(const std::vector<Row>& rows) {
  std::vector<std::vector<std::string>> vectors;
  for (const Row& row : rows) {
    vectors.emplace_back(row.begin(), row.end());
  }
  return vectors;
}

}  // namespace

std::string FormatAlignedRows(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::vector<ShownCell>> shownRows;
  std::vector<int> widths;
  for (const auto& cells : rows) {
    std::vector<ShownCell> shown(cells.size());
    widths.resize(std::max(widths.size(), cells.size()), 0);
    for (std::size_t column = 0; column < cells.size(); ++column) {
      shown[column] = ShowForTerminal(cells[column]);
      widths[column] = std::max(widths[column], shown[column].width);
    }
    shownRows.push_back(std::move(shown));
  }
  std::string text;
  for (const auto& shown : shownRows) {
    std::string line;
    for (std::size_t column = 0; column < shown.size(); ++column) {
      line += shown[column].text;
      if (column + 1 < shown.size()) {
        line.append(static_cast<std::size_t>(widths[column] - shown[column].width + 2), ' ');
      }
    }
    while (!line.empty() && line.back() == ' ') {
      line.pop_back();
    }
    text += line;
    text += '\n';
  }
  return text;
}

std::string FormatCsvRows(const std::vector<std::vector<std::string>>& rows) {
  std::string text;
  for (const auto& cells : rows) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (column > 0) {
        text += ',';
      }
      text += CsvField(Utf8Text(cells[column]));
    }
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> DeviceHeaderCells(text::UiLanguage language) {
  const Row header = HeaderRow(language);
  return {header.begin(), header.end()};
}

std::vector<std::string> DeviceKeyCells() {
  const Row header = KeyRow();
  return {header.begin(), header.end()};
}

std::string FormatDeviceTableText(const discovery::DeviceTable& table, text::UiLanguage language,
                                  const DeviceMarkList& marks) {
  return FormatAlignedRows(AsVectors(Rows(table, marks, HeaderRow(language), language)));
}

std::string FormatDeviceTableCsv(const discovery::DeviceTable& table, const DeviceMarkList& marks) {
  return FormatCsvRows(AsVectors(Rows(table, marks, KeyRow())));
}

Json DeviceTableJson(const discovery::DeviceTable& table, const DeviceMarkList& marks) {
  Json devices = Json::array();
  for (int row = 0; row < table.count; ++row) {
    devices.push_back(
        DeviceJson(table.records[static_cast<std::size_t>(row)], row, MarksOf(marks, row)));
  }
  return devices;
}

std::string FormatDeviceTableJson(const discovery::DeviceTable& table,
                                  const DeviceMarkList& marks) {
  return JsonDocument(DeviceTableJson(table, marks));
}

int TerminalColumns(std::string_view text) {
  return ShowForTerminal(text).width;
}

}  // namespace netlaro::cli
