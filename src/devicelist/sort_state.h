#pragma once

#include <array>
#include <cstdint>

#include "devicelist/list_columns.h"

namespace netlaro::devicelist {

// Where one list column stands in its alternation of sort directions.
enum class SortDirection : std::int32_t {
  // Before the first search: a click on the column sorts nothing.
  NotYet = -1,
  // After a refresh: the next click sorts ascending.
  Unsorted = 0,
  // The column was last sorted ascending; the next click sorts descending.
  Ascending = 1,
  // The column was last sorted descending; the next click sorts ascending.
  Descending = 2,
};

// One direction per list column, indexed by column number.
using SortState = std::array<SortDirection, kColumnCount>;

// A state with every column at `direction`.
[[nodiscard]] constexpr SortState UniformSortState(SortDirection direction) {
  SortState state{};
  state.fill(direction);
  return state;
}

}  // namespace netlaro::devicelist
