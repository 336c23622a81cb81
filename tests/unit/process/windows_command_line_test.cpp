#include "platform/windows_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace netlaro::platform {
namespace {

// Each argument and the text that the C runtime's parser turns back into it.
TEST(WindowsCommandLine, QuotesSoTheRuntimeGivesEachArgumentBack) {
  const struct {
    std::string argument;
    std::string quoted;
  } cases[] = {
      {"netlaro-cli", "netlaro-cli"},        // nothing to protect
      {"", "\"\""},                          // an empty argument still counts
      {"a b", "\"a b\""},                    // a space splits unless quoted
      {"tab\there", "\"tab\there\""},        // so does a tab
      {"say \"hi\"", "\"say \\\"hi\\\"\""},  // quotes are escaped inside quotes
      {"C:\\Program Files\\",
       "\"C:\\Program Files\\\\\""},             // backslashes before the closing quote doubled
      {"C:\\dir\\ssh.exe", "C:\\dir\\ssh.exe"},  // backslashes alone stand for themselves
      {"a\\\"b", "\"a\\\\\\\"b\""},        // a backslash before a quote: doubled, quote escaped
      {"%PATH%&calc", "%PATH%&calc"},      // no shell reads the line: % and & are plain
      {"line\nbreak", "\"line\nbreak\""},  // a newline is quoted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(c.quoted, QuoteWindowsArgument(c.argument));
  }
}

TEST(WindowsCommandLine, JoinsTheQuotedWordsWithSpaces) {
  const std::vector<std::string> argv = {"ssh",        "-o",          "BatchMode=yes", "--",
                                         "user@rec 1", "netlaro-cli", "--remote-args"};
  EXPECT_EQ("ssh -o BatchMode=yes -- \"user@rec 1\" netlaro-cli --remote-args",
            WindowsCommandLine(argv));
}

}  // namespace
}  // namespace netlaro::platform
