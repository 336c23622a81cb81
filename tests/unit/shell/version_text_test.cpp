#include "shell/version_text.h"

#include <gtest/gtest.h>

namespace netlaro::shell {
namespace {

TEST(VersionTextFromProductVersion, ReadsTheFirstThreePieces) {
  struct Case {
    const char* productVersion;
    const char* expected;
  };
  const Case cases[] = {
      {"1.0.0.9", "Version 1.0.0"},
      {"2.5", "Version 2.5.0"},                       // a missing piece is 0
      {"1..2.3", "Version 1.2.3"},                    // a run of dots is one separator
      {"1.2.3.4.5", "Version 1.2.3"},                 // pieces after the third are not read
      {"r1.2", "Version 0.2.0"},                      // no leading digits reads 0
      {"", "Version 0.0.0"},                          // empty text
      {"..7", "Version 7.0.0"},                       // leading dots are skipped
      {" 3.-4.+5", "Version 3.-4.5"},                 // blanks, then a sign
      {"10b.2x.3", "Version 10.2.3"},                 // digits up to the first other character
      {"99999999999.1.1", "Version 2147483647.1.1"},  // held at int's bound
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.productVersion);
    EXPECT_EQ(c.expected, VersionTextFromProductVersion(c.productVersion));
  }
}

TEST(StringValuePath, KeyIsLanguageAndCodePageInEightLowercaseHexDigits) {
  EXPECT_EQ("\\StringFileInfo\\041104b0\\ProductVersion",
            StringValuePath(0x0411, 0x04B0, "ProductVersion"));
  EXPECT_EQ("\\StringFileInfo\\ffff0000\\LegalCopyright",
            StringValuePath(0xFFFF, 0, "LegalCopyright"));
}

TEST(ProgramTitleFromPath, FileNameWithoutItsExtension) {
  EXPECT_EQ("netlaro", ProgramTitleFromPath("C:\\tools\\netlaro.exe"));
  EXPECT_EQ("netlaro", ProgramTitleFromPath("Z:/opt/netlaro.exe"));
  EXPECT_EQ("my.tool", ProgramTitleFromPath("D:\\x.y\\my.tool.exe"));
  EXPECT_EQ("noext", ProgramTitleFromPath("C:\\a\\noext"));
}

}  // namespace
}  // namespace netlaro::shell
