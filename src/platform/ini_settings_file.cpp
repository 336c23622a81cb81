/*
 * Reads one integer from an INI file. ReadInt loads the whole file, FindSettingsValue scans the
 * text line by line for the section and key, and ReadSettingsNumber turns the text it found into
 * an int. Nothing is cached, so each call opens and scans the file again. A missing value stays
 * distinct from an empty one until ReadInt maps both to the default.
 */
#include "platform/ini_settings_file.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

namespace netlaro::platform {
namespace {

// Has no newline because FindSettingsValue splits on it first; the carriage return is here so that
// lines ending in CR LF lose the CR too.
constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

// Strips a single pair, so ''5'' becomes '5'. The size check keeps a lone quote mark from serving
// as both its own opening and closing quote.
std::string_view WithoutQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Value of a hexadecimal, octal or binary digit, or nothing.
std::optional<unsigned> DigitValue(char c, unsigned radix) {
  unsigned value = 0;
  if (c >= '0' && c <= '9') {
    value = static_cast<unsigned>(c - '0');
  } else if (c >= 'a' && c <= 'f') {
    value = static_cast<unsigned>(c - 'a' + 10);
  } else if (c >= 'A' && c <= 'F') {
    value = static_cast<unsigned>(c - 'A' + 10);
  } else {
    return std::nullopt;
  }
  if (value >= radix) {
    return std::nullopt;
  }
  return value;
}

// Removes a recognised prefix from the caller's view. A plain leading zero stays and means
// decimal, so 010 reads as 10, and the prefix letter must be lower case: 0X1F reads as 0.
unsigned RadixOfPrefix(std::string_view& digits) {
  if (digits.size() >= 2 && digits[0] == '0') {
    const char kind = digits[1];
    const unsigned radix = kind == 'x' ? 16U : kind == 'o' ? 8U : kind == 'b' ? 2U : 10U;
    if (radix != 10U) {
      digits.remove_prefix(2);
    }
    return radix;
  }
  return 10U;
}

}  // namespace

std::optional<std::string> FindSettingsValue(std::string_view fileText, std::string_view section,
                                             std::string_view key) {
  if (fileText.starts_with(kUtf8ByteOrderMark)) {
    fileText.remove_prefix(kUtf8ByteOrderMark.size());
  }
  const std::string_view wantedSection = TrimBlanks(section);
  const std::string_view wantedKey = TrimBlanks(key);
  bool inSection = false;
  bool sectionSeen = false;
  while (!fileText.empty()) {
    const std::size_t end = fileText.find('\n');
    const std::string_view line = TrimBlanks(fileText.substr(0, end));
    // The last line may lack a newline; the view is then emptied here, since npos + 1 would wrap
    // to 0 and the loop would never end.
    fileText.remove_prefix(end == std::string_view::npos ? fileText.size() : end + 1);

    if (line.empty() || line.front() == ';') {
      continue;
    }
    if (line.front() == '[') {
      if (sectionSeen) {
        // Later sections of the same name are never searched.
        return std::nullopt;
      }
      // Without a closing bracket find gives npos, and the huge count left after subtracting 1
      // makes substr take the rest of the line.
      const std::string_view name = TrimBlanks(line.substr(1, line.find(']') - 1));
      inSection = EqualIgnoringCase(name, wantedSection);
      sectionSeen = inSection;
      continue;
    }
    if (!inSection) {
      continue;
    }
    const std::size_t equals = line.find('=');
    // A line without '=' is compared whole, because substr(0, npos) is the full line; such a key
    // counts as present with an empty value.
    if (!EqualIgnoringCase(TrimBlanks(line.substr(0, equals)), wantedKey)) {
      continue;
    }
    if (equals == std::string_view::npos) {
      return std::string();
    }
    return std::string(WithoutQuotes(TrimBlanks(line.substr(equals + 1))));
  }
  return std::nullopt;
}

int ReadSettingsNumber(std::string_view value) {
  // The quotes, when there were any, may have kept blanks inside.
  std::string_view digits = value.substr(std::min(value.size(), value.find_first_not_of(kBlanks)));
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  const unsigned radix = RadixOfPrefix(digits);

  // Saturates just beyond int range, which is enough to clamp either way.
  constexpr std::int64_t kBeyondIntRange = std::int64_t{std::numeric_limits<int>::max()} + 2;
  std::int64_t magnitude = 0;
  for (const char c : digits) {
    const std::optional<unsigned> digit = DigitValue(c, radix);
    if (!digit) {
      break;
    }
    // The cap is 2147483649, so even times 16 plus 15 it stays far inside 64 bits, and its
    // negation still lies below the smallest int. For -0x1F the magnitude goes 0, 1, 31 and the
    // result is -31.
    magnitude = std::min(kBeyondIntRange, magnitude * radix + *digit);
  }
  const std::int64_t number = negative ? -magnitude : magnitude;
  return static_cast<int>(std::clamp<std::int64_t>(number, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

int IniSettingsFile::ReadInt(const std::string& filePath, const std::string& section,
                             const std::string& key, int defaultValue) {
  std::ifstream file(filePath, std::ios::binary);
  if (!file) {
    return defaultValue;
  }
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::optional<std::string> value = FindSettingsValue(text, section, key);
  // Blanks inside quotes are not empty: they pass this test and read as 0.
  if (!value || value->empty()) {
    return defaultValue;
  }
  return ReadSettingsNumber(*value);
}

}  // namespace netlaro::platform
