#pragma once

#include <string>
#include <string_view>

namespace netlaro::discovery {

// The path of the file `fileName` in the directory of `programPath`: the
// program path's drive and directory (everything up to its last '/' or '\\',
// or a drive prefix such as "C:" when there is no separator), then the name.
[[nodiscard]] std::string PathBesideProgram(std::string_view programPath,
                                            std::string_view fileName);

}  // namespace netlaro::discovery
