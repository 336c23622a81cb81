// Feeds arbitrary text to the plan reader, which reads files people write by
// hand, and checks what it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/apply/plan_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const netlaro::cli::PlanReadResult plan = netlaro::cli::ReadPlan(text);
  // Either rows or a reason, never both nor neither; a plan read has rows.
  if (plan.rows.has_value() == !plan.error.empty()) {
    std::abort();
  }
  if (plan.rows && plan.rows->empty()) {
    std::abort();
  }
  int previousLine = 1;
  for (const netlaro::cli::PlanRow& row :
       plan.rows.value_or(std::vector<netlaro::cli::PlanRow>{})) {
    // Rows come after the header, in the order of the text.
    if (row.line <= previousLine || !netlaro::cli::IsTypableDeviceName(row.name)) {
      std::abort();
    }
    previousLine = row.line;
  }
  return 0;
}
