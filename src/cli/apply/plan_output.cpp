/*
 * Checks that a plan can be written to a path, and later writes it. The check really opens the
 * path, so the system itself says what stands in the way, and the write opens it anew and reports
 * its own failures. Both return an empty string for success.
 */
#include "cli/apply/plan_output.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "cli/options/cli_texts.h"

namespace netlaro::cli {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { (void)std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string SystemReason(int error) {
  return std::generic_category().message(error);
}

std::string CannotWrite(const std::string& path, int error, text::UiLanguage language) {
  return Localized("cannot write the plan to {}: {}", language, {path, SystemReason(error)});
}

}  // namespace

std::string PlanOutputError(const std::string& path, bool replace, text::UiLanguage language) {
  std::error_code statusError;
  const std::filesystem::file_status status = std::filesystem::status(path, statusError);
  // A status that could not be read counts as not existing, and the open below then gives the
  // reason.
  const bool exists = std::filesystem::exists(status);
  if (std::filesystem::is_directory(status)) {
    return Localized("{} is a directory; --output needs a file", language, {path});
  }
  if (exists && !replace) {
    return Localized("{} already exists; add --force to replace it", language, {path});
  }
  // Appending opens for writing without changing a file that is there.
  errno = 0;
  const File file(std::fopen(path.c_str(), "ab"));
  if (!file) {
    return CannotWrite(path, errno, language);
  }
  // The trial open created the file if it was missing, so it is taken away again.
  if (!exists) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return {};
}

std::string WritePlanFile(const std::string& path, const std::string& text,
                          text::UiLanguage language) {
  errno = 0;
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    return CannotWrite(path, errno, language);
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  // Saved before fclose, which may change errno.
  const int writeError = errno;
  // Released because FileCloser drops the result of fclose, and buffered bytes may be written only
  // there: a full disk can show first at the close.
  std::FILE* const raw = file.release();
  if (std::fclose(raw) != 0 || !written) {
    return CannotWrite(path, writeError != 0 ? writeError : errno, language);
  }
  return {};
}

}  // namespace netlaro::cli
