#include "cli/remote/site_run.h"

#include <algorithm>
#include <thread>

#include "cli/options/cli_options.h"

namespace netlaro::cli {
namespace {

// ssh's own exit status for its errors; the remote program never uses it.
constexpr int kSshFailed = 255;
// A shell's status for a command it cannot find.
constexpr int kCommandNotFound = 127;

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
    line.pop_back();
  }
  return line;
}

// Why a site that never answered failed.
std::string NoAnswerReason(int status, const std::string& lastError) {
  const std::string said = lastError.empty() ? "" : ": " + lastError;
  if (status == kSshFailed) {
    return lastError.empty() ? "ssh could not connect" : lastError;
  }
  if (status == kCommandNotFound) {
    return "netlaro-cli was not found there" + said;
  }
  return "the remote command ended with exit status " + std::to_string(status) + said;
}

}  // namespace

void SiteRuns::Add(const std::shared_ptr<platform::ChildProcess>& child) {
  std::lock_guard lock(mutex_);
  children_.push_back(child);
  if (cancelled_.load()) {
    child->Terminate();
  }
}

void SiteRuns::Remove(const std::shared_ptr<platform::ChildProcess>& child) {
  std::lock_guard lock(mutex_);
  std::erase(children_, child);
}

void SiteRuns::CancelAll() {
  std::lock_guard lock(mutex_);
  cancelled_.store(true);
  for (const auto& child : children_) {
    // ssh first: a write blocked on its input ends with it. The remote
    // program then reads the end of its input and stops as on Ctrl+C.
    child->Terminate();
    child->CloseInput();
  }
}

std::string RemoteVersionLine() {
  return VersionText();
}

SiteRunOutcome RunSite(platform::ProcessLauncher& launcher, const std::vector<std::string>& sshArgv,
                       const RemoteRequest& request, SiteRuns& runs, const SiteRunHooks& hooks,
                       std::istream* answers) {
  SiteRunOutcome outcome;
  std::string startError;
  std::shared_ptr<platform::ChildProcess> child = launcher.Start(sshArgv, startError);
  if (!child) {
    outcome.failure = "cannot start ssh: " + startError;
    return outcome;
  }
  runs.Add(child);

  std::mutex errorMutex;
  std::string lastError;
  std::thread errorReader([&] {
    std::string pending;
    std::string chunk;
    while (child->ReadError(chunk)) {
      if (hooks.onErrorChunk) {
        hooks.onErrorChunk(chunk);
      }
      pending += chunk;
      chunk.clear();
      for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        std::string line = WithoutLineEnd(pending.substr(0, end));
        pending.erase(0, end + 1);
        if (!hooks.onErrorChunk && hooks.onErrorLine) {
          hooks.onErrorLine(line);
        }
        if (!line.empty()) {
          std::lock_guard lock(errorMutex);
          lastError = std::move(line);
        }
      }
    }
    if (!pending.empty()) {
      if (!hooks.onErrorChunk && hooks.onErrorLine) {
        hooks.onErrorLine(WithoutLineEnd(pending));
      }
      std::lock_guard lock(errorMutex);
      lastError = WithoutLineEnd(pending);
    }
  });

  // A remote that reads nothing (no such program) may close its input at
  // once: what cannot be written is told by what it answers instead.
  (void)child->WriteInput(EncodeRemoteRequest(request));
  if (answers != nullptr) {
    // The terminal's lines go on to the remote's question; this thread waits
    // on the terminal, so it is left to end with the program.
    std::thread([child, answers] {
      std::string line;
      while (std::getline(*answers, line) && child->WriteInput(line + "\n")) {
      }
    }).detach();
  }

  std::optional<std::string> refused;
  std::string pending;
  std::string chunk;
  bool versionSeen = false;
  bool outputEnded = false;
  while (!outputEnded) {
    outputEnded = !child->ReadOutput(chunk);
    pending += chunk;
    chunk.clear();
    for (auto end = pending.find('\n');
         !refused && (end != std::string::npos || (outputEnded && !pending.empty()));
         end = pending.find('\n')) {
      const std::size_t length = end == std::string::npos ? pending.size() : end + 1;
      std::string line = pending.substr(0, length);
      pending.erase(0, length);
      if (versionSeen) {
        if (hooks.onOutputLine) {
          hooks.onOutputLine(line);
        }
        continue;
      }
      versionSeen = true;
      const std::string theirs = WithoutLineEnd(line);
      const std::string ours = WithoutLineEnd(RemoteVersionLine());
      if (!theirs.starts_with("netlaro-cli ")) {
        refused =
            "the remote command is not netlaro-cli (it answered '" + theirs.substr(0, 80) + "')";
      } else if (MajorVersion(theirs) != MajorVersion(ours)) {
        refused = "the remote runs " + theirs + ", this is " + ours +
                  ": a different major version; install the same version there";
      } else {
        outcome.connected = true;
        if (hooks.onConnected) {
          hooks.onConnected();
        }
      }
    }
    if (refused) {
      child->Terminate();
      child->CloseInput();
      break;
    }
  }
  child->CloseInput();
  const int status = child->Wait();
  errorReader.join();
  runs.Remove(child);

  const std::string lastErrorLine = [&] {
    std::lock_guard lock(errorMutex);
    return lastError;
  }();
  if (refused) {
    outcome.connected = false;
    outcome.failure = refused;
  } else if (!outcome.connected) {
    outcome.failure = NoAnswerReason(status, lastErrorLine);
  } else if (status == kSshFailed) {
    outcome.lost = true;
    outcome.failure =
        "the connection was lost" + (lastErrorLine.empty() ? "" : ": " + lastErrorLine);
  } else {
    outcome.exitStatus = status;
    if (status != 0) {
      outcome.failure = "the remote command ended with exit status " + std::to_string(status) +
                        (lastErrorLine.empty() ? "" : ": " + lastErrorLine);
    }
  }
  return outcome;
}

}  // namespace netlaro::cli
