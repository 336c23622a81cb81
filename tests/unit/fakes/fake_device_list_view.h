#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devicelist/device_list_view.h"

namespace netlaro::testing {

// A list of rows of eight cells that behaves as the shown list does for the
// operations the device list uses, and records every write asked of it.
class FakeDeviceListView : public devicelist::DeviceListView {
 public:
  static constexpr int kColumns = 8;
  using Row = std::array<std::string, kColumns>;

  struct Write {
    enum Kind { kInsertRow, kSetCell };
    Kind kind;
    int row;
    int column;  // 0 for an inserted row
    std::string text;
    friend bool operator==(const Write&, const Write&) = default;
    friend void PrintTo(const Write& write, std::ostream* out) {
      *out << (write.kind == kInsertRow ? "insert(" : "set(") << write.row << ", " << write.column
           << ", \"" << write.text << "\")";
    }
  };

  int RowCount() override { return static_cast<int>(rows.size()); }

  std::string CellText(int row, int column) override {
    ++reads;
    if (!IsCell(row, column)) {
      return {};
    }
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }

  // An index past the end appends, as the shown list does.
  void InsertRow(int row, std::string_view column0Text) override {
    writes.push_back({Write::kInsertRow, row, 0, std::string(column0Text)});
    const std::size_t at =
        row < 0 || row > RowCount() ? rows.size() : static_cast<std::size_t>(row);
    Row inserted;
    inserted[0] = std::string(column0Text);
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), inserted);
  }

  // A cell of a row that does not exist is not written.
  void SetCellText(int row, int column, std::string_view text) override {
    writes.push_back({Write::kSetCell, row, column, std::string(text)});
    if (IsCell(row, column)) {
      rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::string(text);
    }
  }

  // The texts of one column, top to bottom.
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> texts;
    for (const Row& row : rows) {
      texts.push_back(row[static_cast<std::size_t>(column)]);
    }
    return texts;
  }

  std::vector<Row> rows;
  std::vector<Write> writes;
  int reads = 0;

 private:
  bool IsCell(int row, int column) const {
    return row >= 0 && row < static_cast<int>(rows.size()) && column >= 0 && column < kColumns;
  }
};

// The status line, with every text it was set to.
class FakeStatusLine : public devicelist::StatusLine {
 public:
  explicit FakeStatusLine(std::string initial = {}) : text(std::move(initial)) {}

  std::string Text() override { return text; }
  void SetText(std::string_view newText) override {
    text = std::string(newText);
    sets.push_back(text);
  }

  std::string text;
  std::vector<std::string> sets;
};

}  // namespace netlaro::testing
