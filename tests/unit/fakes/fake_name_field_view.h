#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devicelist/name_field_exchange.h"

namespace netlaro::testing {

// The name field, with every text it was set to and its typing limit.
class FakeNameFieldView final : public devicelist::NameFieldView {
 public:
  explicit FakeNameFieldView(std::string initial = {}) : text(std::move(initial)) {}

  std::string Text() override { return text; }
  void SetText(std::string_view newText) override {
    text = std::string(newText);
    sets.push_back(text);
  }
  void SetTextLimit(int characters) override { limit = characters; }

  std::string text;
  std::vector<std::string> sets;
  std::optional<int> limit;  // none until set
};

}  // namespace netlaro::testing
