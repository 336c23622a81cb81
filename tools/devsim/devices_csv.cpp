/*
 * Parses device rows in one pass over the text, using views into it until the fields are copied
 * into a device. The first row with content goes to ReadHeader, which records where each known
 * column stands; every later one goes to ReadDevice, which looks its fields up through those
 * positions. Both report a problem as a text without a place, and ReadDevicesCsv puts the line
 * number in front. Devices gather in a local list and reach the caller only when the whole text
 * was good.
 */
#include "devices_csv.h"

#include <algorithm>
#include <array>
#include <optional>

namespace netlaro::devsim {
namespace {

// The order matters twice: ReadDevice picks fields by index into this list, and the required
// columns must come before the optional one. The names are in lower case because ReadHeader lowers
// the row's names before comparing.
constexpr std::array<std::string_view, 9> kColumns = {
    "model", "name", "mac", "dhcp", "ip", "subnet", "gateway", "link", "videooutput"};
constexpr std::size_t kRequiredColumns = 8;  // all but videooutput

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Keeps empty fields, so that positions stay aligned with the header: "a,,b" gives three fields
// and "a," gives two. At the last field comma is npos, and substr then takes the rest of the line.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(Trim(line.substr(0, comma)));
    if (comma == std::string_view::npos) {
      return fields;
    }
    line.remove_prefix(comma + 1);
  }
}

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lower;
}

// The position in the row of each of kColumns, or none for an absent one.
using ColumnPositions = std::array<std::optional<std::size_t>, kColumns.size()>;

// Fills positions by column, not by row order: a header that begins "mac,Model" sets positions[2]
// to 0 and positions[0] to 1. Unknown names are refused, so a misspelt column cannot go unnoticed.
std::optional<std::string> ReadHeader(const std::vector<std::string_view>& fields,
                                      ColumnPositions& positions) {
  for (std::size_t position = 0; position < fields.size(); ++position) {
    const std::string name = Lowercase(fields[position]);
    const auto column = std::find(kColumns.begin(), kColumns.end(), name);
    if (column == kColumns.end()) {
      return "unknown column \"" + std::string(fields[position]) + "\"";
    }
    auto& slot = positions[static_cast<std::size_t>(column - kColumns.begin())];
    if (slot) {
      return "column " + name + " is named twice";
    }
    slot = position;
  }
  for (std::size_t column = 0; column < kRequiredColumns; ++column) {
    if (!positions[column]) {
      return "the header names no " + std::string(kColumns[column]) +
             " column (model,name,mac,dhcp,ip,subnet,gateway,link)";
    }
  }
  return std::nullopt;
}

std::optional<std::string> ReadDevice(const std::vector<std::string_view>& fields,
                                      const ColumnPositions& positions,
                                      const std::vector<std::string>& links,
                                      SimulatedDevice& device) {
  // ReadHeader admits neither unknown nor repeated names, so the number of filled positions equals
  // the number of header fields. A row of that size therefore has a field at every recorded
  // position, which the unchecked indexing below needs.
  std::size_t expected = 0;
  for (const auto& position : positions) {
    if (position) {
      ++expected;
    }
  }
  if (fields.size() != expected) {
    return "expected " + std::to_string(expected) + " fields, found " +
           std::to_string(fields.size());
  }
  const auto field = [&](std::size_t column) { return std::string(fields[*positions[column]]); };
  device.model = field(0);
  device.deviceName = field(1);
  device.mac = field(2);
  device.dhcp = field(3);
  device.ip = field(4);
  device.subnet = field(5);
  device.gateway = field(6);
  device.link = field(7);
  if (positions[8]) {
    device.videoOutput = field(8);
  }
  // The texts are checked before the link, so a row with both faults reports the text problem.
  if (auto problem = DeviceTextProblem(device)) {
    return *problem;
  }
  if (std::find(links.begin(), links.end(), device.link) == links.end()) {
    return "link \"" + device.link + "\" is not one of the links served";
  }
  return std::nullopt;
}

}  // namespace

bool ReadDevicesCsv(std::string_view text, const std::vector<std::string>& links,
                    std::vector<SimulatedDevice>& devices, std::string& error) {
  // A byte order mark would otherwise become part of the first column's name and make it unknown.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  std::vector<SimulatedDevice> read;
  ColumnPositions positions{};
  bool headerSeen = false;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    // Counted before blank and comment rows are skipped, so that the number in an error is the one
    // a text editor shows.
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    // A last line without a line feed uses up all that is left, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::vector<std::string_view> fields = SplitFields(line);
    std::optional<std::string> problem;
    if (!headerSeen) {
      problem = ReadHeader(fields, positions);
      headerSeen = true;
    } else {
      // The device is appended before it is checked; on a problem the whole list is dropped with
      // it.
      problem = ReadDevice(fields, positions, links, read.emplace_back());
    }
    if (problem) {
      error = "line " + std::to_string(lineNumber) + ": " + *problem;
      return false;
    }
  }
  if (!headerSeen) {
    error = "no header row (model,name,mac,dhcp,ip,subnet,gateway,link)";
    return false;
  }
  // A header without device rows gets here too and gives an empty list, which counts as success.
  devices = std::move(read);
  return true;
}

}  // namespace netlaro::devsim
