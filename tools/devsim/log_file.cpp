/*
 * Keeps one target for log lines: stream_ is what Write uses, and owned_ holds it only when it is
 * an opened file, so standard error is never closed here. Without a target, Write succeeds and
 * does nothing.
 */
#include "log_file.h"

#include <cerrno>
#include <cstring>

namespace netlaro::devsim {

bool LogFile::Open(const std::string& path, std::string& error) {
  if (path == "-") {
    owned_.reset();
    stream_ = stderr;
    return true;
  }
  owned_.reset(std::fopen(path.c_str(), "w"));
  if (!owned_) {
    error = "cannot write the log " + path + ": " + std::strerror(errno);
    stream_ = nullptr;
    return false;
  }
  stream_ = owned_.get();
  return true;
}

bool LogFile::Write(std::string_view line) {
  if (stream_ == nullptr) {
    return true;
  }
  return std::fwrite(line.data(), 1, line.size(), stream_) == line.size() &&
         std::fflush(stream_) == 0;
}

}  // namespace netlaro::devsim
