#include "platform/windows_command_line.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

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

#ifdef _WIN32
// The system's own parser of a command line gives every word back.
TEST(WindowsCommandLine, TheSystemsParserGivesTheWordsBack) {
  const std::vector<std::string> argv = {"ssh",
                                         "",
                                         "a b",
                                         "say \"hi\"",
                                         "C:\\Program Files\\",
                                         "a\\\"b",
                                         "x;touch /tmp/o",
                                         "%PATH%&calc",
                                         "$(id) `id`",
                                         "tab\there",
                                         "end\\\\"};
  const std::string line = WindowsCommandLine(argv);
  const std::wstring wide(line.begin(), line.end());
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(wide.c_str(), &count);
  ASSERT_NE(nullptr, words);
  std::vector<std::string> parsed;
  for (int i = 0; i < count; ++i) {
    const std::wstring word(words[i]);
    parsed.emplace_back(word.begin(), word.end());
  }
  LocalFree(static_cast<HLOCAL>(words));
  EXPECT_EQ(argv, parsed);
}
#endif

}  // namespace
}  // namespace netlaro::platform
