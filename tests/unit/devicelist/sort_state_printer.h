/*
 * Lets GoogleTest print sort directions as names; it finds PrintTo through the namespace of
 * SortDirection.
 */
#pragma once

#include <ostream>

#include "devicelist/sort_state.h"

namespace netlaro::devicelist {

// Shows a direction by its name in test failures.
inline void PrintTo(SortDirection direction, std::ostream* out) {
  // Each case returns, so the last line prints only values outside the enumerators, as in
  // SortDirection(7).
  switch (direction) {
    case SortDirection::NotYet:
      *out << "NotYet";
      return;
    case SortDirection::Unsorted:
      *out << "Unsorted";
      return;
    case SortDirection::Ascending:
      *out << "Ascending";
      return;
    case SortDirection::Descending:
      *out << "Descending";
      return;
  }
  *out << "SortDirection(" << static_cast<int>(direction) << ")";
}

}  // namespace netlaro::devicelist
