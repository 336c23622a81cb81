#pragma once

#include <atomic>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/remote/remote_request.h"
#include "platform/child_process.h"

namespace netlaro::cli {

// The ssh children of one command, ended together on Ctrl+C. Shared by the
// command's threads and the interrupt's.
class SiteRuns {
 public:
  void Add(const std::shared_ptr<platform::ChildProcess>& child);
  void Remove(const std::shared_ptr<platform::ChildProcess>& child);
  // Ends every child, and any added after.
  void CancelAll();
  [[nodiscard]] bool Cancelled() const { return cancelled_.load(); }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<platform::ChildProcess>> children_;
  std::atomic<bool> cancelled_{false};
};

struct SiteRunHooks {
  // Each line of the remote command's output after its version line, with
  // its line end (the last may have none).
  std::function<void(const std::string& line)> onOutputLine;
  // Each line that ssh or the remote writes on standard error, without its line end.
  std::function<void(const std::string& line)> onErrorLine;
  // Raw standard error as it comes, for a question without a line end; when
  // set, onErrorLine is not called.
  std::function<void(const std::string& chunk)> onErrorChunk;
  // Once the remote program has answered with a version this one accepts.
  std::function<void()> onConnected;
};

struct SiteRunOutcome {
  bool connected = false;  // the remote program answered, of an accepted version
  bool lost = false;       // it answered, then the connection ended before it did
  int exitStatus = 0;      // the remote command's, when connected and not lost
  // Why the site failed, in the words of ssh or the remote: no connection, no
  // program there, another major version, the connection lost, or a remote
  // exit status other than 0.
  std::optional<std::string> failure;
};

// Starts `sshArgv`, sends `request` on its standard input, checks the
// version line the remote answers with, and passes on what follows. With
// `answers`, the lines read from it go to the remote after the request.
// Standard input stays open until the remote's output ends: its end tells
// the remote program to stop.
[[nodiscard]] SiteRunOutcome RunSite(platform::ProcessLauncher& launcher,
                                     const std::vector<std::string>& sshArgv,
                                     const RemoteRequest& request, SiteRuns& runs,
                                     const SiteRunHooks& hooks, std::istream* answers = nullptr);

// The version line this program answers with on the remote side.
[[nodiscard]] std::string RemoteVersionLine();

}  // namespace netlaro::cli
