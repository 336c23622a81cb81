#pragma once

#include <string>

namespace netlaro::platform::windows {

// The system's own text for a Winsock error number, in UTF-8 and without the
// line break the system ends it with; "error N" when the system has none.
[[nodiscard]] std::string WinsockErrorText(int error);

}  // namespace netlaro::platform::windows
