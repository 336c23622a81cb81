#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace netlaro::devicelist {

// Whether a byte is the first byte of a double-byte character of the code
// page that the name field's text is in.
using LeadBytePredicate = std::function<bool(unsigned char)>;

// The name field's text kept to plain ASCII as the user types: every byte of
// 0x80 and above is dropped, and both bytes of a double-byte character, even
// a second byte below 0x80. Gives the text the field must show instead, or
// nothing when no byte was dropped (the field is then left alone).
[[nodiscard]] std::optional<std::string> FilterNameEditText(std::string_view text,
                                                            const LeadBytePredicate& isLeadByte);

}  // namespace netlaro::devicelist
