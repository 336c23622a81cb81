/*
 * Checks integer lookups in INI text by writing each case to a real temporary file and reading one
 * key back. The fixture owns the path and the reader; the table drives both through ReadFrom, and
 * TearDown deletes the file. A separate test covers a file that does not exist.
 */
#include "platform/ini_settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_path.h"

namespace netlaro::platform {
namespace {

class IniSettingsFileTest : public ::testing::Test {
 protected:
  // Writes text as the settings file and reads one key from it.
  int ReadFrom(const std::string& text, const std::string& section, const std::string& key,
               int defaultValue) {
    {
      // Binary mode keeps the line ends as given, which the CRLF case depends on, and truncation
      // drops the text of the case before. The inner block closes the file, so the text is flushed
      // before the reader opens it.
      std::ofstream file(path_, std::ios::binary | std::ios::trunc);
      file << text;
    }
    // One reader serves the whole table at one path, so it has to notice that the text changed
    // between calls; answers cached by path would fail the later cases.
    return reader_.ReadInt(path_.string(), section, key, defaultValue);
  }

  // Removing a file that was never written is no error, which the missing-file test relies on.
  void TearDown() override { std::filesystem::remove(path_); }

  // Built from the running test's name, which is already available while the fixture is being
  // constructed.
  std::filesystem::path path_ = netlaro::testing::UniqueTempPath(
      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ini");
  IniSettingsFile reader_;
};

struct IniCase {
  const char* why;
  std::string text;
  const char* section;
  const char* key;
  // Differs from every number the cases parse, so an answer equal to it shows that the default was
  // used.
  int defaultValue;
  // The smallest int is written -2147483647 - 1 in the cases, because 2147483648 by itself does
  // not fit an int.
  int expected;
};

TEST_F(IniSettingsFileTest, AnswersAsTheWindowsProfileFunctions) {
  // Two kinds of failure are kept apart. A value that has text but no usable digits, such as abc,
  // "- 5" or 0x, reads 0; an empty or blank value, or a key without '=', gives the default.
  // Prefixes are lower case only: 0x1F40 is 4096 + 3840 + 64 = 8000, while 0X1f stops at the X and
  // reads 0. A repeated section is not merged with the first, so a key found only in the second
  // gives the default 3.
  const IniCase cases[] = {
      {"plain value", "[CONFIG]\nSEARCH_TIMES=5\n", "CONFIG", "SEARCH_TIMES", 3, 5},
      {"names without regard to case", "[config]\nsearch_times=5\n", "CONFIG", "SEARCH_TIMES", 3,
       5},
      {"blanks around names and value", "  [ CONFIG ]  \n \t SEARCH_TIMES \t=\t  7  \n", "CONFIG",
       "SEARCH_TIMES", 3, 7},
      {"CRLF line ends", "[CONFIG]\r\nSEARCH_TIMES=8\r\n", "CONFIG", "SEARCH_TIMES", 3, 8},
      {"no final line end", "[CONFIG]\nSEARCH_TIMES=9", "CONFIG", "SEARCH_TIMES", 3, 9},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF[CONFIG]\nSEARCH_TIMES=4\n", "CONFIG", "SEARCH_TIMES",
       3, 4},
      {"digits up to the first other character", "[CONFIG]\nSEARCH_INTERVAL=2500ms\n", "CONFIG",
       "SEARCH_INTERVAL", 1000, 2500},
      {"minus sign", "[CONFIG]\nSEARCH_TIMES=-5\n", "CONFIG", "SEARCH_TIMES", 3, -5},
      {"plus sign", "[CONFIG]\nSEARCH_TIMES=+6\n", "CONFIG", "SEARCH_TIMES", 3, 6},
      {"blank between sign and digits", "[CONFIG]\nSEARCH_TIMES=- 5\n", "CONFIG", "SEARCH_TIMES", 3,
       0},
      {"value without digits reads 0", "[CONFIG]\nSEARCH_TIMES=abc\n", "CONFIG", "SEARCH_TIMES", 3,
       0},
      {"leading zeros stay decimal", "[CONFIG]\nSEARCH_TIMES=010\n", "CONFIG", "SEARCH_TIMES", 3,
       10},
      {"hexadecimal prefix", "[CONFIG]\nSEARCH_INTERVAL=0x1F40\n", "CONFIG", "SEARCH_INTERVAL",
       1000, 8000},
      {"octal prefix", "[CONFIG]\nSEARCH_TIMES=0o17\n", "CONFIG", "SEARCH_TIMES", 3, 15},
      {"binary prefix", "[CONFIG]\nSEARCH_TIMES=0b101\n", "CONFIG", "SEARCH_TIMES", 3, 5},
      {"signed hexadecimal", "[CONFIG]\nSEARCH_TIMES=-0x10\n", "CONFIG", "SEARCH_TIMES", 3, -16},
      {"upper-case X is no prefix", "[CONFIG]\nSEARCH_TIMES=0X1f\n", "CONFIG", "SEARCH_TIMES", 3,
       0},
      {"prefix without digits", "[CONFIG]\nSEARCH_TIMES=0x\n", "CONFIG", "SEARCH_TIMES", 3, 0},
      {"double quotes removed", "[CONFIG]\nSEARCH_TIMES=\"42\"\n", "CONFIG", "SEARCH_TIMES", 3, 42},
      {"single quotes removed", "[CONFIG]\nSEARCH_TIMES='43'\n", "CONFIG", "SEARCH_TIMES", 3, 43},
      {"blanks inside quotes", "[CONFIG]\nSEARCH_TIMES=\"  7\"\n", "CONFIG", "SEARCH_TIMES", 3, 7},
      {"unmatched quote stays", "[CONFIG]\nSEARCH_TIMES=\"7\n", "CONFIG", "SEARCH_TIMES", 3, 0},
      {"largest int", "[CONFIG]\nSEARCH_TIMES=2147483647\n", "CONFIG", "SEARCH_TIMES", 3,
       2147483647},
      {"smallest int", "[CONFIG]\nSEARCH_TIMES=-2147483648\n", "CONFIG", "SEARCH_TIMES", 3,
       -2147483647 - 1},
      {"beyond int range clamps up", "[CONFIG]\nSEARCH_TIMES=99999999999999999999\n", "CONFIG",
       "SEARCH_TIMES", 3, 2147483647},
      {"below int range clamps down", "[CONFIG]\nSEARCH_TIMES=-2147483649\n", "CONFIG",
       "SEARCH_TIMES", 3, -2147483647 - 1},
      {"empty value gives the default", "[CONFIG]\nSEARCH_TIMES=\n", "CONFIG", "SEARCH_TIMES", 3,
       3},
      {"blank value gives the default", "[CONFIG]\nSEARCH_TIMES= \t \n", "CONFIG", "SEARCH_TIMES",
       3, 3},
      {"key without '=' gives the default", "[CONFIG]\nSEARCH_TIMES\n", "CONFIG", "SEARCH_TIMES", 3,
       3},
      {"missing key", "[CONFIG]\nSEARCH_INTERVAL=2000\n", "CONFIG", "SEARCH_TIMES", 3, 3},
      {"missing section", "[OTHER]\nSEARCH_TIMES=5\n", "CONFIG", "SEARCH_TIMES", 3, 3},
      {"key before any section", "SEARCH_TIMES=5\n[CONFIG]\n", "CONFIG", "SEARCH_TIMES", 3, 3},
      {"key of another section", "[CONFIG]\n[OTHER]\nSEARCH_TIMES=5\n", "CONFIG", "SEARCH_TIMES", 3,
       3},
      {"comment line", "[CONFIG]\n;SEARCH_TIMES=5\n  ; SEARCH_TIMES=6\n", "CONFIG", "SEARCH_TIMES",
       3, 3},
      {"first occurrence wins", "[CONFIG]\nSEARCH_TIMES=5\nSEARCH_TIMES=6\n", "CONFIG",
       "SEARCH_TIMES", 3, 5},
      {"only the first section of the name", "[CONFIG]\nA=1\n[CONFIG]\nSEARCH_TIMES=6\n", "CONFIG",
       "SEARCH_TIMES", 3, 3},
      {"a key name that merely starts alike", "[CONFIG]\nSEARCH_TIMES_X=5\n", "CONFIG",
       "SEARCH_TIMES", 3, 3},
      {"'=' inside the value", "[CONFIG]\nSEARCH_TIMES=5=6\n", "CONFIG", "SEARCH_TIMES", 3, 5},
      {"empty file", "", "CONFIG", "SEARCH_TIMES", 3, 3},
  };
  for (const IniCase& c : cases) {
    // Shows the reason for the case on failure; EXPECT_EQ then lets the remaining cases run.
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.expected, ReadFrom(c.text, c.section, c.key, c.defaultValue));
  }
}

TEST_F(IniSettingsFileTest, MissingFileGivesTheDefault) {
  // Calls the reader directly, since ReadFrom would create the file. The directory is absent too,
  // so the path cannot be opened.
  EXPECT_EQ(1000, reader_.ReadInt((path_.parent_path() / "no-such-dir" / "tool.ini").string(),
                                  "CONFIG", "SEARCH_INTERVAL", 1000));
}

}  // namespace
}  // namespace netlaro::platform
