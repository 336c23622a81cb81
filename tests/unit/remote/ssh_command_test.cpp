/*
 * Checks how a configured command and a destination become the argument list for ssh.
 * SplitCommandWords cuts the command by shell quoting rules, and MakeSshCommand adds options,
 * destination and remote command, or returns an empty argv with an error. No shell takes part, so
 * $ and ; stay plain text.
 */
#include "cli/remote/ssh_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace netlaro::cli {
namespace {

using Words = std::vector<std::string>;

TEST(SshCommand, SplitsLikeAShellWithoutRunningAnything) {
  const struct {
    std::string line;
    Words words;
  } cases[] = {
      {"ssh", {"ssh"}},
      {"  ssh   -F  /tmp/cfg ", {"ssh", "-F", "/tmp/cfg"}},
      {"ssh -i '/home/me/my key'", {"ssh", "-i", "/home/me/my key"}},
      {"ssh -o \"ProxyJump=a b\" -o 'x\"y'", {"ssh", "-o", "ProxyJump=a b", "-o", "x\"y"}},
      {"ssh -o \"a\\\"b\\\\c\"", {"ssh", "-o", "a\"b\\c"}},
      {"ssh a\\ b", {"ssh", "a b"}},
      // Nothing is expanded or run: these are plain words.
      {"ssh $(id) `id` $HOME ;x", {"ssh", "$(id)", "`id`", "$HOME", ";x"}},
      {"ssh ''", {"ssh", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.words, SplitCommandWords(c.line));
  }
  // Blank text names no program, and an open quote or a trailing backslash leaves a word
  // unfinished. These give no value, whereas '' above is a real, empty word.
  for (const std::string bad : {"", "   ", "ssh 'open", "ssh \"open", "ssh end\\"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(std::nullopt, SplitCommandWords(bad));
  }
}

TEST(SshCommand, OnlyFixedWordsAfterTheDestination) {
  EXPECT_EQ((Words{"ssh", "--", "rec@site", "netlaro-cli", "--remote-args"}),
            MakeSshCommand({"rec@site", std::nullopt, "netlaro-cli", false}).argv);
  // The configured words come first, and -- ends ssh's options, so the destination cannot be read
  // as one. The true at the end adds BatchMode=yes, which keeps ssh from asking for a password.
  EXPECT_EQ((Words{"ssh", "-F", "my cfg", "-o", "BatchMode=yes", "--", "ssh://h:2222",
                   "/opt/netlaro-cli", "--remote-args"}),
            MakeSshCommand({"ssh://h:2222", "ssh -F 'my cfg'", "/opt/netlaro-cli", true}).argv);
}

TEST(SshCommand, RefusesWhatSshWouldReadAsAnOption) {
  const SshCommand option = MakeSshCommand({"-oProxyCommand=x", std::nullopt, "netlaro-cli", true});
  EXPECT_TRUE(option.argv.empty());
  EXPECT_THAT(option.error, testing::HasSubstr("no ssh destination"));
  const SshCommand unclosed = MakeSshCommand({"host", "ssh 'x", "netlaro-cli", true});
  EXPECT_TRUE(unclosed.argv.empty());
  EXPECT_THAT(unclosed.error, testing::HasSubstr("NETLARO_SSH_COMMAND"));
}

}  // namespace
}  // namespace netlaro::cli
