// ProfileSettingsFile on a real file, and ModuleProgramFile: the answers that
// every settings-file reader of the system must give alike.

#include "platform/win32/profile_settings_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/win32/module_program_file.h"

namespace netlaro::win32_tests {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

class ProfileSettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ =
        std::filesystem::temp_directory_path() /
        ("netlaro-profile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(directory_);
    std::ofstream(directory_ / "tool.ini") << "[CONFIG]\n"
                                              "SEARCH_TIMES=5\n"
                                              "NEGATIVE= -7\n"
                                              "TEXT=abc\n"
                                              "TRAILING=12abc\n"
                                              "EMPTY=\n"
                                              "[Other]\n"
                                              "SEARCH_INTERVAL=9000\n";
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path directory_;
};

TEST_F(ProfileSettingsFileTest, ReadsIntegersAsTheProfileFunctionsDo) {
  struct Case {
    const char* file;
    const char* section;
    const char* key;
    int defaultValue;
    int expected;
  };
  const Case cases[] = {
      {"tool.ini", "CONFIG", "SEARCH_TIMES", 3, 5},
      {"tool.ini", "config", "search_times", 3, 5},  // names without regard to case
      {"tool.ini", "CONFIG", "NEGATIVE", 3, -7},     // blanks skipped, sign kept
      {"tool.ini", "CONFIG", "TEXT", 3, 0},          // no digits
      {"tool.ini", "CONFIG", "TRAILING", 3, 12},     // digits up to the first other character
      {"tool.ini", "CONFIG", "EMPTY", 3, 3},         // an empty value reads as missing
      {"tool.ini", "CONFIG", "SEARCH_INTERVAL", 1000, 1000},  // key only in another section
      {"tool.ini", "MISSING", "SEARCH_TIMES", 3, 3},
      {"absent.ini", "CONFIG", "SEARCH_TIMES", 3, 3},
  };
  platform::windows::ProfileSettingsFile settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.file << " [" << c.section << "] " << c.key);
    EXPECT_EQ(c.expected,
              settings.ReadInt((directory_ / c.file).string(), c.section, c.key, c.defaultValue));
  }
}

TEST(ModuleProgramFileTest, IsTheFullPathOfTheRunningProgram) {
  platform::windows::ModuleProgramFile program;
  const std::string path = program.Path();
  EXPECT_THAT(path, EndsWith("\\netlaro_win32_tests.exe"));
  EXPECT_THAT(path.substr(1), StartsWith(":\\"));  // a drive letter
}

}  // namespace
}  // namespace netlaro::win32_tests
