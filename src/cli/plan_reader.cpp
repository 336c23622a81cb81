#include "cli/plan_reader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "devicelist/ipv4_text.h"

namespace netlaro::cli {
namespace {

// ReadPlan takes fields by these positions, so a change of order here must be made there too. The
// names are lower case because HeaderError lowers a field before comparing it.
constexpr std::array<std::string_view, 5> kHeader = {"mac", "name", "ip", "mask", "gateway"};

// The line is where the record starts; a quoted field that spans lines makes it end on a later
// one.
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
  // The zero character at the end matches no quote, blank or separator, so callers can compare
  // without testing for the end first. ReadPlan refuses text with zero bytes, so a zero cannot be
  // part of the plan.
  [[nodiscard]] char Peek() const { return AtEnd() ? '\0' : text_[position_]; }

  // CRLF, LF, or CR alone (old spreadsheets on a Mac write that).
  bool TakeLineEnd() {
    if (Peek() == '\r') {
      ++position_;
      if (Peek() == '\n') {
        ++position_;
      }
    } else if (Peek() == '\n') {
      ++position_;
    } else {
      return false;
    }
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
      } else if (c == '\n' || (c == '\r' && Peek() != '\n')) {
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

// Spreadsheets leave rows that are empty or only commas.
bool IsEmptyRecord(const Record& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& field) { return field.empty(); });
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // Only ASCII letters change, whatever the locale; the bytes of other UTF-8 characters pass
  // through.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lowered;
}

// Why `header` is not the plan's header, naming the column expected; empty when it is.
std::string HeaderError(const Record& header) {
  const std::string where = "line " + std::to_string(header.line) + ": ";
  const std::string_view expected = "; the header is mac,name,ip,mask,gateway";
  for (std::size_t i = 0; i < kHeader.size(); ++i) {
    const std::string column = "column " + std::to_string(i + 1);
    if (i >= header.fields.size()) {
      return where + column + " should be '" + std::string(kHeader[i]) + "' but is missing" +
             std::string(expected);
    }
    if (Lowered(header.fields[i]) != kHeader[i]) {
      return where + column + " should be '" + std::string(kHeader[i]) + "', not '" +
             header.fields[i] + "'" + std::string(expected);
    }
  }
  if (header.fields.size() > kHeader.size()) {
    return where + "column " + std::to_string(kHeader.size() + 1) + " '" +
           header.fields[kHeader.size()] + "' is one too many" + std::string(expected);
  }
  return {};
}

// UTF-16 text starts with its byte-order mark or holds zero bytes; read as
// UTF-8 it would fail at a puzzling place.
bool LooksLikeUtf16(std::string_view text) {
  return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
         text.find('\0') != std::string_view::npos;
}

}  // namespace

PlanReadResult ReadPlan(std::string_view text) {
  if (LooksLikeUtf16(text)) {
    return Refuse("the plan is not UTF-8 text (UTF-16?); save the plan as UTF-8 CSV");
  }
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
  if (!header || IsEmptyRecord(*header)) {
    return Refuse("the plan is empty; its first row must be mac,name,ip,mask,gateway");
  }
  if (std::string headerError = HeaderError(*header); !headerError.empty()) {
    return Refuse(std::move(headerError));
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
  if (rows.empty()) {
    return Refuse("the plan has no rows");
  }
  return PlanReadResult{std::move(rows), {}};
}

PlanTextResult ReadPlanStream(std::istream& input, std::size_t limit) {
  std::string text;
  std::array<char, 64 * 1024> chunk{};
  // The stream turns a read error into its bad bit; nothing here throws.
  while (text.size() <= limit && input) {
    // Never more than one byte past the limit: enough to know it is passed.
    const std::size_t wanted = std::min(chunk.size(), limit + 1 - text.size());
    input.read(chunk.data(), static_cast<std::streamsize>(wanted));
    text.append(chunk.data(), static_cast<std::size_t>(input.gcount()));
  }
  if (input.bad()) {
    return PlanTextResult{std::nullopt, "the plan cannot be read"};
  }
  if (text.size() > limit) {
    return PlanTextResult{std::nullopt, "the plan is larger than " +
                                            std::to_string(limit / (1024 * 1024)) +
                                            " MB; no plan is that long"};
  }
  return PlanTextResult{std::move(text), {}};
}

PlanTextResult ReadPlanText(const std::string& path, std::istream& standardInput,
                            std::size_t limit) {
  if (path == "-") {
    return ReadPlanStream(standardInput, limit);
  }
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    return PlanTextResult{std::nullopt, path + ": no such file"};
  }
  if (status.type() == std::filesystem::file_type::directory) {
    return PlanTextResult{std::nullopt, path + " is a directory, not a plan"};
  }
  if (status.type() == std::filesystem::file_type::character ||
      status.type() == std::filesystem::file_type::block) {
    return PlanTextResult{std::nullopt, path + " is a device, not a plan"};
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return PlanTextResult{std::nullopt, "cannot read the plan " + path};
  }
  PlanTextResult result = ReadPlanStream(file, limit);
  if (!result.text) {
    result.error = path + ": " + result.error;
  }
  return result;
}

}  // namespace netlaro::cli
