#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings_file.h"

namespace netlaro::testing {

// One settings file at `existingPath`, holding texts by section and key. Reads
// follow the SettingsFile contract: leading blanks, an optional sign, then the
// digits up to the first other character; no digits read 0; a missing file,
// section or key gives the default.
class FakeSettingsFile final : public platform::SettingsFile {
 public:
  struct Read {
    std::string filePath;
    std::string section;
    std::string key;
    int defaultValue;
  };

  int ReadInt(const std::string& filePath, const std::string& section, const std::string& key,
              int defaultValue) override {
    reads.push_back({filePath, section, key, defaultValue});
    if (filePath != existingPath) {
      return defaultValue;
    }
    const auto found = values.find({section, key});
    return found == values.end() ? defaultValue : ReadLeadingInteger(found->second);
  }

  std::string existingPath;
  std::map<std::pair<std::string, std::string>, std::string> values;  // {section, key} -> text
  std::vector<Read> reads;

 private:
  static int ReadLeadingInteger(const std::string& text) {
    std::size_t position = text.find_first_not_of(" \t");
    if (position == std::string::npos) {
      return 0;
    }
    bool negative = false;
    if (text[position] == '+' || text[position] == '-') {
      negative = text[position] == '-';
      ++position;
    }
    long long value = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9' &&
           value < 1'000'000'000) {
      value = value * 10 + (text[position] - '0');
      ++position;
    }
    return static_cast<int>(negative ? -value : value);
  }
};

class FakeProgramFile final : public platform::ProgramFile {
 public:
  explicit FakeProgramFile(std::string path) : path_(std::move(path)) {}
  std::string Path() override { return path_; }

 private:
  std::string path_;
};

}  // namespace netlaro::testing
