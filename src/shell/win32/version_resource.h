#pragma once

#include <optional>
#include <string>

namespace netlaro::shell::windows {

// The string values the About box shows, from the version information of a
// program file, under the first pair of its translation table.
struct ProductVersionValues {
  std::optional<std::string> productVersion;
  std::optional<std::string> legalCopyright;
};

// Nothing when the file has no version information or no translation table;
// otherwise each value that is there. Texts are the file's bytes, unconverted.
[[nodiscard]] std::optional<ProductVersionValues> ReadProductVersionValues(
    const std::string& programPath);

}  // namespace netlaro::shell::windows
