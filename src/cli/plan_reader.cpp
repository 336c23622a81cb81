#include "cli/plan_reader.h"

#include <array>

#include "devicelist/ipv4_text.h"

namespace netlaro::cli {
namespace {

constexpr std::array<std::string_view, 5> kHeader = {"mac", "name", "ip", "mask", "gateway"};

struct Record {
  int line = 0;
  std::vector<std::string> fields;
};

// Splits CSV text into records; the position and line travel with the reader.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {}

  [[nodiscard]] bool AtEnd() const { return position_ >= text_.size(); }
  [[nodiscard]] int Line() const { return line_; }

  // The next record, or none with `error` set when the text breaks the format.
  std::optional<Record> Next(std::string& error) {
    Record record{line_, {}};
    for (;;) {
      std::string field;
      if (Peek() == '"') {
        ++position_;
        if (!ReadQuoted(field, record.line, error)) {
          return std::nullopt;
        }
      } else {
        while (!AtEnd() && Peek() != ',' && Peek() != '\n' && Peek() != '\r') {
          if (Peek() == '"') {
            error = "line " + std::to_string(line_) + ": a quote inside an unquoted field";
            return std::nullopt;
          }
          field += text_[position_++];
        }
      }
      record.fields.push_back(std::move(field));
      if (AtEnd()) {
        return record;
      }
      if (Peek() == ',') {
        ++position_;
        continue;
      }
      if (!TakeLineEnd()) {
        error = "line " + std::to_string(line_) + ": text after a closing quote";
        return std::nullopt;
      }
      return record;
    }
  }

 private:
  [[nodiscard]] char Peek() const { return AtEnd() ? '\0' : text_[position_]; }

  bool TakeLineEnd() {
    if (Peek() == '\r') {
      ++position_;
      if (Peek() != '\n') {
        return false;
      }
    }
    if (Peek() != '\n') {
      return false;
    }
    ++position_;
    ++line_;
    return true;
  }

  bool ReadQuoted(std::string& field, int startLine, std::string& error) {
    for (;;) {
      if (AtEnd()) {
        error = "line " + std::to_string(startLine) + ": a quoted field is not closed";
        return false;
      }
      const char c = text_[position_++];
      if (c == '"') {
        if (Peek() != '"') {
          return true;
        }
        ++position_;
      } else if (c == '\n') {
        ++line_;
      }
      field += c;
    }
  }

  std::string_view text_;
  std::size_t position_ = 0;
  int line_ = 1;
};

PlanReadResult Refuse(std::string error) {
  return PlanReadResult{std::nullopt, std::move(error)};
}

bool IsEmptyRecord(const Record& record) {
  return record.fields.size() == 1 && record.fields[0].empty();
}

}  // namespace

PlanReadResult ReadPlan(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  CsvReader reader(text);
  std::string error;
  std::optional<Record> header;
  while (!reader.AtEnd() && (!header || IsEmptyRecord(*header))) {
    header = reader.Next(error);
    if (!header) {
      return Refuse(error);
    }
  }
  if (!header || header->fields.size() != kHeader.size() ||
      !std::equal(kHeader.begin(), kHeader.end(), header->fields.begin())) {
    return Refuse("line " + std::to_string(header ? header->line : 1) +
                  ": the first row must be mac,name,ip,mask,gateway");
  }

  std::vector<PlanRow> rows;
  while (!reader.AtEnd()) {
    const std::optional<Record> record = reader.Next(error);
    if (!record) {
      return Refuse(error);
    }
    if (IsEmptyRecord(*record)) {
      continue;
    }
    const std::string where = "line " + std::to_string(record->line) + ": ";
    const std::vector<std::string>& fields = record->fields;
    if (fields.size() != kHeader.size()) {
      return Refuse(where + "5 fields expected, found " + std::to_string(fields.size()));
    }
    PlanRow row;
    row.line = record->line;
    const std::optional<MacBytes> mac = ParseMacArgument(fields[0]);
    if (!mac) {
      return Refuse(where + "mac '" + fields[0] + "' is not six pairs of hexadecimal digits");
    }
    row.mac = *mac;
    if (!IsTypableDeviceName(fields[1])) {
      return Refuse(where + "the name must be at most 8 ASCII characters");
    }
    row.name = fields[1];
    const std::array<std::pair<std::string_view, std::uint32_t*>, 2> required = {
        {{"ip", &row.ip}, {"mask", &row.mask}}};
    for (std::size_t i = 0; i < required.size(); ++i) {
      const std::optional<std::uint32_t> address = devicelist::ParseDottedIpv4(fields[2 + i]);
      if (!address) {
        return Refuse(where + std::string(required[i].first) + " '" + fields[2 + i] +
                      "' is not four numbers 0 to 255 joined by dots");
      }
      *required[i].second = *address;
    }
    if (!fields[4].empty()) {
      row.gateway = devicelist::ParseDottedIpv4(fields[4]);
      if (!row.gateway) {
        return Refuse(where + "gateway '" + fields[4] +
                      "' is not four numbers 0 to 255 joined by dots");
      }
    }
    rows.push_back(std::move(row));
  }
  return PlanReadResult{std::move(rows), {}};
}

}  // namespace netlaro::cli
