#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "discovery/search_settings.h"
#include "discovery/settings_path.h"
#include "fakes/fake_settings_file.h"

namespace netlaro::discovery {
namespace {

using netlaro::testing::FakeProgramFile;
using netlaro::testing::FakeSettingsFile;

// Everything up to the last slash or backslash is kept, in whatever mix they occur. Without
// either, a drive prefix such as D: is kept, and a bare name or an empty path gives just the file
// name.
TEST(PathBesideProgram, KeepsDriveAndDirectoryOfTheProgram) {
  const struct {
    std::string programPath;
    std::string expected;
  } cases[] = {
      {R"(C:\Program Files\Corvane\netlaro.exe)", R"(C:\Program Files\Corvane\tool.ini)"},
      {"/opt/corvane/bin/netlaro-cli", "/opt/corvane/bin/tool.ini"},
      {R"(C:/mixed\dirs/netlaro.exe)", R"(C:/mixed\dirs/tool.ini)"},
      {R"(\\server\share\netlaro.exe)", R"(\\server\share\tool.ini)"},
      {R"(D:netlaro.exe)", "D:tool.ini"},  // drive without a directory
      {R"(C:\netlaro.exe)", R"(C:\tool.ini)"},
      {"/netlaro", "/tool.ini"},
      {"netlaro", "tool.ini"},
      {"", "tool.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.programPath);
    EXPECT_EQ(c.expected, PathBesideProgram(c.programPath, "tool.ini"));
  }
}

class ReadSearchSettingsTest : public ::testing::Test {
 protected:
  static constexpr const char* kIniPath = R"(C:\Corvane\tool.ini)";

  ReadSearchSettingsTest() { file.existingPath = kIniPath; }

  // An empty argument leaves that key out of the file, so the default passed with the read
  // applies.
  SearchSettings Read(const std::string& times, const std::string& interval) {
    if (!times.empty()) {
      file.values[{"CONFIG", "SEARCH_TIMES"}] = times;
    }
    if (!interval.empty()) {
      file.values[{"CONFIG", "SEARCH_INTERVAL"}] = interval;
    }
    // -7 lies outside both ranges, so a field that ReadSearchSettings failed to set would be
    // noticed.
    SearchSettings settings{.searchTimes = -7, .searchInterval = -7};
    ReadSearchSettings(settings, file, program);
    return settings;
  }

  FakeSettingsFile file;
  FakeProgramFile program{R"(C:\Corvane\netlaro.exe)"};
};

TEST_F(ReadSearchSettingsTest, AsksForBothKeysOfSectionConfigBesideTheProgram) {
  const SearchSettings settings = Read("", "");
  EXPECT_EQ(3, settings.searchTimes);
  EXPECT_EQ(1000, settings.searchInterval);
  ASSERT_EQ(2u, file.reads.size());
  EXPECT_EQ(kIniPath, file.reads[0].filePath);
  EXPECT_EQ("CONFIG", file.reads[0].section);
  EXPECT_EQ("SEARCH_TIMES", file.reads[0].key);
  EXPECT_EQ(3, file.reads[0].defaultValue);
  EXPECT_EQ(kIniPath, file.reads[1].filePath);
  EXPECT_EQ("CONFIG", file.reads[1].section);
  EXPECT_EQ("SEARCH_INTERVAL", file.reads[1].key);
  EXPECT_EQ(1000, file.reads[1].defaultValue);
}

// Defaults are for missing keys only. Text without a leading number counts as 0 and is raised to
// the lower bound, so "abc" gives 1 time and not 3. In " 12 tries" the blank is skipped and
// reading stops after the digits, which gives 12.
TEST_F(ReadSearchSettingsTest, ClampsEachValueToItsRange) {
  const struct {
    std::string times;
    std::string interval;
    int expectedTimes;
    int expectedInterval;
  } cases[] = {
      {"1", "1000", 1, 1000},      // lower bounds
      {"99", "60000", 99, 60000},  // upper bounds
      {"7", "2500", 7, 2500},
      {"0", "999", 1, 1000},        // just below
      {"100", "60001", 99, 60000},  // just above
      {"-5", "-1", 1, 1000},
      {"150", "500", 99, 1000},
      {"abc", "fast", 1, 1000},  // text reads 0
      {" 12 tries", "3000ms", 12, 3000},
      {"", "90000", 3, 60000},  // missing key keeps its default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("SEARCH_TIMES=" + c.times + " SEARCH_INTERVAL=" + c.interval);
    // Without this, a row with an empty string would see the value of the row before it: the last
    // one would read 12 times instead of the default 3.
    file.values.clear();
    const SearchSettings settings = Read(c.times, c.interval);
    EXPECT_EQ(c.expectedTimes, settings.searchTimes);
    EXPECT_EQ(c.expectedInterval, settings.searchInterval);
  }
}

}  // namespace
}  // namespace netlaro::discovery
