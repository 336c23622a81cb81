#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace netlaro::shell {

// "Version %d.%d.%d" from a ProductVersion text: the first three pieces
// between dots (runs of dots count as one, leading dots are skipped), each
// read as a C integer (blanks, a sign, then digits; no digits reads 0); a
// missing piece is 0. "1.0.0.9" gives "Version 1.0.0".
[[nodiscard]] std::string VersionTextFromProductVersion(std::string_view productVersion);

// The sub-block path of a string value under a translation pair:
// "\StringFileInfo\041104b0\ProductVersion" for language 0x0411, code page 0x04B0.
[[nodiscard]] std::string StringValuePath(std::uint16_t language, std::uint16_t codePage,
                                          std::string_view name);

// The program's name for message-box captions: the file name of `path`
// without its extension ("C:\tools\netlaro.exe" gives "netlaro").
[[nodiscard]] std::string ProgramTitleFromPath(std::string_view path);

}  // namespace netlaro::shell
