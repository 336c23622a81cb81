#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace netlaro::platform {

// One argument quoted so that the C runtime's parser of a Windows command
// line (CommandLineToArgvW and the MSVC/MinGW startup code) gives it back
// exactly: quotes when it is empty or holds a space or tab, backslashes
// doubled only before a quote.
[[nodiscard]] std::string QuoteWindowsArgument(std::string_view argument);

// The command line of CreateProcess for these arguments, joined by spaces.
[[nodiscard]] std::string WindowsCommandLine(const std::vector<std::string>& argv);

}  // namespace netlaro::platform
