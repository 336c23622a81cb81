#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/settings_file.h"

namespace netlaro::platform {

// A settings-file reader in standard C++ that answers as the Windows profile
// functions do for the same file (measured against GetPrivateProfileIntA):
// - lines are "[section]", "key=value", or comments starting with ';'; blanks
//   around section names, keys and values do not count; a UTF-8 byte-order
//   mark before the first line is skipped;
// - section and key names match without regard to ASCII case; only the first
//   section of the name is searched, and the first occurrence of a key wins;
// - a value in matching single or double quotes loses the quotes;
// - a missing file, section or key, or an empty value, gives the default;
// - otherwise the value reads as an optional sign and the digits up to the
//   first other character, decimal unless it starts "0x" (hexadecimal), "0o"
//   (octal) or "0b" (binary); a value without digits reads 0, and a number
//   beyond int range the nearest int.
class IniSettingsFile final : public SettingsFile {
 public:
  [[nodiscard]] int ReadInt(const std::string& filePath, const std::string& section,
                            const std::string& key, int defaultValue) override;
};

// The value of the first key in the first section of that name in the text of
// a settings file, blanks and quotes removed; nothing when there is none.
[[nodiscard]] std::optional<std::string> FindSettingsValue(std::string_view fileText,
                                                           std::string_view section,
                                                           std::string_view key);

// The number a value reads as (see IniSettingsFile).
[[nodiscard]] int ReadSettingsNumber(std::string_view value);

}  // namespace netlaro::platform
