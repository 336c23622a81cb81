#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace netlaro::devicelist {

// The editor's device-name field.
class NameFieldView {
 public:
  virtual ~NameFieldView() = default;
  [[nodiscard]] virtual std::string Text() = 0;
  // Shows `text` whole, whatever the limit.
  virtual void SetText(std::string_view text) = 0;
  // Limits what the user can type or paste, not what SetText shows.
  virtual void SetTextLimit(int characters) = 0;
};

// Towards the field: shows the device-name text (written only when it differs
// from what the field shows), then limits typing to kDeviceNameMaxChars. A
// longer name from a device is thus shown whole.
void ExchangeNameTowardsField(std::string_view deviceName, NameFieldView& field);

// The warning for a device-name text longer than kDeviceNameMaxChars bytes,
// always in English: "Enter no more than 8 characters."; nothing when the
// text is short enough.
[[nodiscard]] std::optional<std::string> NameLengthWarning(std::string_view deviceName);

// What the name field was last given, and what it then showed. The field
// holds characters, and the system's code page need not give back the bytes
// it was given (a lone lead byte, a byte that the code page has no character
// for): a device's own name must not change on the way through it.
struct ShownName {
  std::string bytes;      // the name as given to the field
  std::string shownText;  // the field's text right after, in a form that loses nothing
};

// The name the editor holds: `shown.bytes` while the field cannot be edited
// or still shows `shown.shownText`; otherwise the field's own bytes (what the
// user typed, through the code page).
[[nodiscard]] std::string NameFromField(const ShownName& shown, std::string_view shownTextNow,
                                        std::string_view fieldBytes, bool editable);

}  // namespace netlaro::devicelist
