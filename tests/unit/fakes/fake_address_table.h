#pragma once

#include <optional>
#include <vector>

#include "platform/address_table.h"

namespace netlaro::testing {

// Answers the rows it holds; no rows at all stands for a failed read.
class FakeAddressTable final : public platform::AddressTable {
 public:
  std::optional<std::vector<platform::AddressRow>> ReadAddressRows() override {
    ++reads;
    return rows;
  }

  std::optional<std::vector<platform::AddressRow>> rows = std::vector<platform::AddressRow>{};
  int reads = 0;
};

}  // namespace netlaro::testing
