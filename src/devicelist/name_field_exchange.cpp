/*
 * Carries a device name into the editor's field and back without altering a name the user left
 * alone, and words the warning for one that is too long.
 */
#include "devicelist/name_field_exchange.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "devicelist/editor_fields.h"

namespace netlaro::devicelist {
namespace {

// The dialog framework's own text for an over-long field, not a message of
// the program's table: it is never translated.
constexpr std::string_view kTooLongFormat = "Enter no more than %1 characters.";
constexpr std::string_view kPlaceholder = "%1";

}  // namespace

void ExchangeNameTowardsField(std::string_view deviceName, NameFieldView& field) {
  if (field.Text() != deviceName) {
    field.SetText(deviceName);
  }
  field.SetTextLimit(kDeviceNameMaxChars);
}

std::optional<std::string> NameLengthWarning(std::string_view deviceName) {
  if (deviceName.size() <= static_cast<std::size_t>(kDeviceNameMaxChars)) {
    return std::nullopt;
  }
  // The format must contain the placeholder: otherwise find gives npos, npos + 2 wraps to 1, and
  // nearly the whole text would be appended a second time.
  const std::size_t at = kTooLongFormat.find(kPlaceholder);
  std::string warning(kTooLongFormat.substr(0, at));
  warning += std::to_string(kDeviceNameMaxChars);
  warning += kTooLongFormat.substr(at + kPlaceholder.size());
  return warning;
}

std::string NameFromField(const ShownName& shown, std::string_view shownTextNow,
                          std::string_view fieldBytes, bool editable) {
  // Comparing shown texts, not bytes, spots an untouched field even where the code page gives back
  // other bytes than it was given.
  if (!editable || shownTextNow == shown.shownText) {
    return shown.bytes;
  }
  return std::string(fieldBytes);
}

}  // namespace netlaro::devicelist
