/*
 * Produces sample texts for a list column by expanding a pattern once per digit, so that a caller
 * can measure them instead of the real cells.
 */
#include "shell/cell_text_forms.h"

#include <cstddef>
#include <string_view>

#include "devicelist/list_columns.h"

namespace netlaro::shell {
namespace {

// `pattern` with every 'X' replaced by `digit`.
std::string Filled(std::string_view pattern, char digit) {
  std::string text(pattern);
  for (char& character : text) {
    if (character == 'X') {
      character = digit;
    }
  }
  return text;
}

// One text per character of `digits`, in that order: "XXX" with the decimal digits gives "000",
// "111" and so on up to "999".
std::vector<std::string> EachDigit(std::string_view pattern, std::string_view digits) {
  std::vector<std::string> texts;
  for (const char digit : digits) {
    texts.push_back(Filled(pattern, digit));
  }
  return texts;
}

constexpr std::string_view kDecimalDigits = "0123456789";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

}  // namespace

std::vector<std::string> FixedFormCellTexts(int column) {
  // Must come before the lookup: a negative column cast to size_t would become a huge index.
  if (!devicelist::IsListColumn(column)) {
    return {};
  }
  // Chosen by the column's header message, not its position, so moving a column within
  // kListColumns needs no change here.
  switch (devicelist::kListColumns[static_cast<std::size_t>(column)].header) {
    case text::kMsgColumnNumber:
      return EachDigit("XXX", kDecimalDigits);
    case text::kMsgColumnMac:
      return EachDigit("XX:XX:XX:XX:XX:XX", kHexDigits);
    case text::kMsgColumnDhcp:
      return {"Off", "On"};
    case text::kMsgColumnIp:
    case text::kMsgColumnSubnet:
    case text::kMsgColumnGateway:
      return EachDigit("XXX.XXX.XXX.XXX", kDecimalDigits);
    default:
      return {};
  }
}

}  // namespace netlaro::shell
