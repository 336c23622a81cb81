#pragma once

#include <string>

#include "text/messages.h"

namespace netlaro::cli {

// Why `plan --output PATH` cannot write there, said before the search so that
// no search is wasted: an existing file without `replace` (--force), a
// directory, or what the system says when the file cannot be opened for
// writing. Empty when it can. Leaves no file behind that was not there.
[[nodiscard]] std::string PlanOutputError(const std::string& path, bool replace,
                                          text::UiLanguage language);

// Writes `text` to `path`, replacing what is there; the system's reason on
// failure, else empty.
[[nodiscard]] std::string WritePlanFile(const std::string& path, const std::string& text,
                                        text::UiLanguage language);

}  // namespace netlaro::cli
