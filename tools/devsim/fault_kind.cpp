/*
 * Maps fault kinds to their command-line names and back, with the switch in FaultName as the
 * single source of the spellings.
 */
#include "fault_kind.h"

namespace netlaro::devsim {

std::string_view FaultName(FaultKind kind) {
  switch (kind) {
    case FaultKind::kMalformed:
      return "malformed";
    case FaultKind::kOversized:
      return "oversized";
    case FaultKind::kLongTexts:
      return "long-texts";
    case FaultKind::kDuplicate:
      return "duplicate";
    case FaultKind::kWrongFunction:
      return "wrong-function";
    case FaultKind::kWrongResult:
      return "wrong-result";
    case FaultKind::kNotJson:
      return "not-json";
    case FaultKind::kLeadingSpace:
      return "leading-space";
  }
  return "unknown";
}

// Compares exactly, including letter case. A kind has to be in kAllFaultKinds to be found here.
std::optional<FaultKind> FaultFromName(std::string_view name) {
  for (const FaultKind kind : kAllFaultKinds) {
    if (FaultName(kind) == name) {
      return kind;
    }
  }
  return std::nullopt;
}

}  // namespace netlaro::devsim
