/*
 * Orders two names in one walk from left to right: where digit runs face each other they are
 * compared as numbers, without conversion, so their length has no limit, and elsewhere single
 * bytes are compared. The first difference decides, except that one in leading zeros is only
 * remembered.
 */
#include "cli/apply/natural_order.h"

#include <cstddef>

namespace netlaro::cli {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The run of digits starting at `at`.
std::string_view DigitRun(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) {
    ++end;
  }
  return text.substr(at, end - at);
}

// A run of zeros alone gives an empty view, so "0" and "000" are equal in value and come below
// every other number.
std::string_view WithoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  int zerosOrder = 0;  // the first difference in leading zeros, for a tie at the end
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const std::string_view runA = DigitRun(a, i);
      const std::string_view runB = DigitRun(b, j);
      const std::string_view valueA = WithoutLeadingZeros(runA);
      const std::string_view valueB = WithoutLeadingZeros(runB);
      // Without leading zeros, the longer run is the larger number.
      if (valueA.size() != valueB.size()) {
        return valueA.size() < valueB.size();
      }
      if (valueA != valueB) {
        return valueA < valueB;
      }
      // Only the first such difference counts: for "a01b2" and "a1b02" the 01 sets 1, and the
      // later 02 does not change it.
      if (zerosOrder == 0 && runA.size() != runB.size()) {
        zerosOrder = runA.size() < runB.size() ? -1 : 1;
      }
      i += runA.size();
      j += runB.size();
      continue;
    }
    if (a[i] != b[j]) {
      // Where char is signed, bytes from 0x80 up would otherwise sort before ASCII.
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    }
    ++i;
    ++j;
  }
  // One name is used up here. What is left of the other goes before the zeros, so "a01" comes
  // before "a1b".
  if (a.size() - i != b.size() - j) {
    return a.size() - i < b.size() - j;
  }
  return zerosOrder < 0;
}

}  // namespace netlaro::cli
