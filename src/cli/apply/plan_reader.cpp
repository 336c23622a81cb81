/*
 * Turns the text of a CSV plan into rows, or into one message about the first thing wrong.
 * ReadPlanText opens the path or takes standard input, and ReadPlanStream collects the bytes up to
 * a limit. ReadPlan works on text already in memory: it chooses the separator, lets CsvReader cut
 * one record at a time, checks the header and then the fields of each row. Reading stops at the
 * first refusal, so a partial plan is not returned.
 */
#include "cli/apply/plan_reader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "cli/options/cli_texts.h"
#include "cli/output/shown_text.h"
#include "platform/ipv4_address.h"
#include "settings/settings_validation.h"

namespace netlaro::cli {
namespace {

// In lower case, since HeaderError compares them with the lowered header. The order is also that
// of the field indexes in ReadPlan.
constexpr std::array<std::string_view, 5> kHeader = {"mac", "name", "ip", "mask", "gateway"};

struct Record {
  // The line the record starts on; a quoted field may carry it over several more.
  int line = 0;
  std::vector<std::string> fields;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Splits CSV text into records; the position and line travel with the reader.
// Blanks around a field are not part of it; inside quotes they are.
class CsvReader {
 public:
  // Keeps a view of the text, not a copy, so the text must outlive the reader.
  CsvReader(std::string_view text, char separator, text::UiLanguage language)
      : text_(text), separator_(separator), language_(language) {}

  [[nodiscard]] bool AtEnd() const { return position_ >= text_.size(); }
  [[nodiscard]] int Line() const { return line_; }

  // The next record, or none with `error` set when the text breaks the format.
  std::optional<Record> Next(std::string& error) {
    // Taken before any field is read, because line_ moves on with line ends inside quotes and
    // after the record.
    Record record{line_, {}};
    for (;;) {
      // Each pass reads one field. A separator always leads to another pass, even at the end of
      // the text, so "a," gives two fields, the second empty.
      std::string field;
      SkipBlanks();
      if (Peek() == '"') {
        ++position_;
        if (!ReadQuoted(field, record.line, error)) {
          return std::nullopt;
        }
        SkipBlanks();
      } else {
        while (!AtEnd() && Peek() != separator_ && Peek() != '\n' && Peek() != '\r') {
          if (Peek() == '"') {
            error = Localized("line {}: a quote inside an unquoted field", language_,
                              {std::to_string(line_)});
            return std::nullopt;
          }
          field += text_[position_++];
        }
        // Blanks before the field were skipped above; those inside it stay.
        while (!field.empty() && IsBlank(field.back())) {
          field.pop_back();
        }
      }
      record.fields.push_back(std::move(field));
      if (AtEnd()) {
        return record;
      }
      if (Peek() == separator_) {
        ++position_;
        continue;
      }
      // An unquoted field stops only at a separator, a line end or the end of the text, so this
      // fails only after a quoted one, as in "a"b.
      if (!TakeLineEnd()) {
        error =
            Localized("line {}: text after a closing quote", language_, {std::to_string(line_)});
        return std::nullopt;
      }
      return record;
    }
  }

 private:
  // The zero stands for the end and ends the blank skipping there. It cannot be mistaken for plan
  // text, since ReadPlan refuses text that holds a zero byte.
  [[nodiscard]] char Peek() const { return AtEnd() ? '\0' : text_[position_]; }

  void SkipBlanks() {
    while (IsBlank(Peek())) {
      ++position_;
    }
  }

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
    // Once for each line end, so CRLF counts as one line.
    ++line_;
    return true;
  }

  // Starts just after the opening quote and stops just after the closing one. Separators and line
  // ends on the way are part of the field.
  bool ReadQuoted(std::string& field, int startLine, std::string& error) {
    for (;;) {
      if (AtEnd()) {
        // Names the line the record starts on, as line_ may have run on to the end of the text by
        // now.
        error = Localized("line {}: a quoted field is not closed", language_,
                          {std::to_string(startLine)});
        return false;
      }
      const char c = text_[position_++];
      if (c == '"') {
        // A quote followed by another is one quote of the field: the second is skipped and the
        // first appended below, so "a""b" gives a"b.
        if (Peek() != '"') {
          return true;
        }
        ++position_;
      } else if (c == '\n' || (c == '\r' && Peek() != '\n')) {
        // The CR of a CRLF is passed over and its LF counted, so that the pair is one line here as
        // well.
        ++line_;
      }
      field += c;
    }
  }

  std::string_view text_;
  char separator_;
  text::UiLanguage language_;
  std::size_t position_ = 0;
  int line_ = 1;
};

PlanReadResult Refuse(std::string error) {
  return PlanReadResult{std::nullopt, std::move(error)};
}

// The separator of the first line that holds anything: ';' where it has more
// of those than commas (what spreadsheets write in locales whose decimal
// mark is a comma), else ','. Quoted text is not counted.
char DetectSeparator(std::string_view text) {
  int commas = 0;
  int semicolons = 0;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      // A doubled quote switches twice and so leaves the state as it was.
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == ',') {
      ++commas;
    } else if (c == ';') {
      ++semicolons;
    } else if ((c == '\n' || c == '\r') && commas + semicolons > 0) {
      // Lines without a separator, such as blank ones at the top, do not end the count. The header
      // mac;name;ip;mask;gateway ends it with 4 semicolons against 0 commas.
      break;
    }
  }
  return semicolons > commas ? ';' : ',';
}

// Spreadsheets leave empty columns after the last one with a value.
void DropEmptyTrailingFields(std::vector<std::string>& fields, std::size_t keep) {
  // The first `keep` fields stay even when empty, since an empty gateway is a valid fifth field:
  // "m,n,i,k,,," has seven fields and keeps five.
  while (fields.size() > keep && fields.back().empty()) {
    fields.pop_back();
  }
}

// Spreadsheets leave rows that are empty or only commas.
bool IsEmptyRecord(const Record& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& field) { return field.empty(); });
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // Changes ASCII letters only, whatever the locale.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lowered;
}

// Why `header` is not the plan's header, naming the column expected; empty when it is.
std::string HeaderError(const Record& header, text::UiLanguage language) {
  const std::string line = std::to_string(header.line);
  // A tab is never chosen as the separator, so a header split by tabs arrives as one field with
  // the tabs inside.
  if (header.fields.size() == 1 && header.fields[0].find('\t') != std::string::npos) {
    return Localized(
        "line {}: the columns are separated by tabs; save the plan as CSV, with , or ; between "
        "the columns",
        language, {line});
  }
  for (std::size_t i = 0; i < kHeader.size(); ++i) {
    const std::string column = std::to_string(i + 1);
    if (i >= header.fields.size()) {
      return Localized(
          "line {}: column {} should be '{}' but is missing; the header is "
          "mac,name,ip,mask,gateway",
          language, {line, column, kHeader[i]});
    }
    if (Lowered(header.fields[i]) != kHeader[i]) {
      return Localized(
          "line {}: column {} should be '{}', not '{}'; the header is mac,name,ip,mask,gateway",
          language, {line, column, kHeader[i], header.fields[i]});
    }
  }
  if (header.fields.size() > kHeader.size()) {
    // Empty columns are left by spreadsheets; name the first that holds something.
    std::size_t extra = kHeader.size();
    // Has no bounds check: the caller must have dropped the empty trailing fields first, so that
    // the last field is known to hold something.
    while (header.fields[extra].empty()) {
      ++extra;
    }
    return Localized(
        "line {}: column {} '{}' is one too many; the header is mac,name,ip,mask,gateway", language,
        {line, std::to_string(extra + 1), header.fields[extra]});
  }
  return {};
}

// UTF-16 text starts with its byte-order mark or holds zero bytes; read as
// UTF-8 it would fail at a puzzling place.
bool LooksLikeUtf16(std::string_view text) {
  // ASCII characters take a zero byte each in UTF-16, so such text is found without a mark too.
  return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
         text.find('\0') != std::string_view::npos;
}

}  // namespace

PlanReadResult ReadPlan(std::string_view text, text::UiLanguage language) {
  const auto refuse = [language](std::string_view english,
                                 std::initializer_list<std::string_view> values = {}) {
    return Refuse(Localized(english, language, values));
  };
  if (LooksLikeUtf16(text)) {
    return refuse("the plan is not UTF-8 text (UTF-16?); save the plan as UTF-8 CSV");
  }
  // Left in place, the mark would become part of the first column's name and the header would be
  // refused.
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  CsvReader reader(text, DetectSeparator(text), language);
  std::string error;
  std::optional<Record> header;
  // Passes over empty rows before the header. The end is tested first because Next would give a
  // record with one empty field there.
  while (!reader.AtEnd() && (!header || IsEmptyRecord(*header))) {
    header = reader.Next(error);
    if (!header) {
      return Refuse(error);
    }
  }
  if (!header || IsEmptyRecord(*header)) {
    return refuse("the plan is empty; its first row must be mac,name,ip,mask,gateway");
  }
  // Must come before HeaderError, which would otherwise look for a filled extra column where there
  // may be none.
  DropEmptyTrailingFields(header->fields, kHeader.size());
  if (std::string headerError = HeaderError(*header, language); !headerError.empty()) {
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
    const std::string line = std::to_string(record->line);
    std::vector<std::string> fields = record->fields;
    DropEmptyTrailingFields(fields, kHeader.size());
    // A row that ends after the mask has four fields and is refused; an empty gateway still needs
    // its separator.
    if (fields.size() != kHeader.size()) {
      return refuse("line {}: 5 fields expected, found {}", {line, std::to_string(fields.size())});
    }
    PlanRow row;
    row.line = record->line;
    const std::optional<MacBytes> mac = ParseMacArgument(fields[0]);
    if (!mac) {
      return refuse("line {}: mac '{}' is not six pairs of hexadecimal digits", {line, fields[0]});
    }
    row.mac = *mac;
    if (!IsTypableDeviceName(fields[1])) {
      return refuse("line {}: the name must be at most 8 ASCII characters", {line});
    }
    // Every rule of a name is checked here, before any search, not only some.
    if (!fields[1].empty() && !settings::IsSendableDeviceName(fields[1])) {
      return refuse(
          "line {}: the name '{}' holds a quote, a backslash or a control character, which a "
          "device name cannot",
          {line, ShownDeviceText(fields[1])});
    }
    row.name = fields[1];
    // Each column's name for the message, and where its address goes. The order must follow the
    // header from the third column on, as fields[2 + i] is read for entry i.
    const std::array<std::pair<std::string_view, platform::Ipv4Address*>, 2> required = {
        {{"ip", &row.ip}, {"mask", &row.mask}}};
    for (std::size_t i = 0; i < required.size(); ++i) {
      const std::optional<platform::Ipv4Address> address = platform::ParseDottedIpv4(fields[2 + i]);
      if (!address) {
        return refuse("line {}: {} '{}' is not four numbers 0 to 255 joined by dots",
                      {line, required[i].first, fields[2 + i]});
      }
      *required[i].second = *address;
    }
    // An empty field leaves the gateway unset. A failed parse gives the same value, so it has to
    // be refused here or a mistyped gateway would pass for none.
    if (!fields[4].empty()) {
      row.gateway = platform::ParseDottedIpv4(fields[4]);
      if (!row.gateway) {
        return refuse("line {}: {} '{}' is not four numbers 0 to 255 joined by dots",
                      {line, kHeader[4], fields[4]});
      }
    }
    rows.push_back(std::move(row));
  }
  if (rows.empty()) {
    return refuse("the plan has no rows");
  }
  return PlanReadResult{std::move(rows), {}};
}

PlanTextResult ReadPlanStream(std::istream& input, std::size_t limit, text::UiLanguage language) {
  std::string text;
  std::array<char, 64 * 1024> chunk{};
  // The stream turns a read error into its bad bit; nothing here throws.
  while (text.size() <= limit && input) {
    // Never more than one byte past the limit: enough to know it is passed.
    const std::size_t wanted = std::min(chunk.size(), limit + 1 - text.size());
    // With the default limit and full chunks, 160 reads reach exactly 10 MB and the next asks for
    // a single byte. If that byte comes, the text is too large.
    input.read(chunk.data(), static_cast<std::streamsize>(wanted));
    // The last read usually falls short and puts the stream in a failed state, but the bytes it
    // did get are counted by gcount and belong to the text.
    text.append(chunk.data(), static_cast<std::size_t>(input.gcount()));
  }
  // Only the bad bit means a read error; reaching the end sets the end and fail bits.
  if (input.bad()) {
    return PlanTextResult{std::nullopt, Localized("the plan cannot be read", language)};
  }
  if (text.size() > limit) {
    return PlanTextResult{std::nullopt,
                          Localized("the plan is larger than {} MB; no plan is that long", language,
                                    {std::to_string(limit / (1024 * 1024))})};
  }
  return PlanTextResult{std::move(text), {}};
}

PlanTextResult ReadPlanText(const std::string& path, std::istream& standardInput, std::size_t limit,
                            text::UiLanguage language) {
  const auto refuse = [&path, language](std::string_view english) {
    return PlanTextResult{std::nullopt, Localized(english, language, {path})};
  };
  // A file really named "-" can be given as "./-".
  if (path == "-") {
    return ReadPlanStream(standardInput, limit, language);
  }
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // Other failures of the status call are not reported here; opening the file below shows whether
  // it can be read.
  if (status.type() == std::filesystem::file_type::not_found) {
    return refuse("{}: no such file");
  }
  if (status.type() == std::filesystem::file_type::directory) {
    return refuse("{} is a directory, not a plan");
  }
  // A pipe is neither of these and is read like a file.
  if (status.type() == std::filesystem::file_type::character ||
      status.type() == std::filesystem::file_type::block) {
    return refuse("{} is a device, not a plan");
  }
  // Binary, so that the line ends reach CsvReader as they are in the file.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return refuse("cannot read the plan {}");
  }
  PlanTextResult result = ReadPlanStream(file, limit, language);
  // ReadPlanStream does not know the path, so it is added here; errors from standard input go
  // without one.
  if (!result.text) {
    result.error = path + ": " + result.error;
  }
  return result;
}

}  // namespace netlaro::cli
