#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace netlaro::devsim {

// Where the datagram log goes: nowhere, standard error ("-") or a file that
// it owns. Every line is flushed at once, so that a test can read the log
// while the simulator runs.
class LogFile {
 public:
  LogFile() = default;

  // Opens `path` ("-": standard error) for writing, truncated. Answers false
  // with `error` when the file cannot be opened.
  [[nodiscard]] bool Open(const std::string& path, std::string& error);

  // Writes one line; answers false when the write failed.
  [[nodiscard]] bool Write(std::string_view line);

  [[nodiscard]] bool Enabled() const { return stream_ != nullptr; }

 private:
  struct Close {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Close> owned_;
  std::FILE* stream_ = nullptr;
};

}  // namespace netlaro::devsim
