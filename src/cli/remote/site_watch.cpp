// watch on several sites at once.
#include "cli/remote/site_commands.h"

#include <chrono>
#include <mutex>
#include <streambuf>
#include <thread>

#include "cli/options/cli_texts.h"
#include "cli/output/json_output.h"
#include "cli/remote/site_failure.h"
#include "cli/remote/ssh_command.h"
#include "cli/watch/watch_command.h"
#include "cli/watch/watch_events.h"
#include "netlaro_version.h"

namespace netlaro::cli {
namespace {

// A site that ended is tried again no faster than this.
constexpr std::chrono::milliseconds kLeastRetry{1000};
// The longest single sleep while waiting for a retry, and so about how long an interrupt can go
// unnoticed there.
constexpr std::chrono::milliseconds kWaitStep{100};

// Writes the events of every site, one whole line at a time.
class EventWriter {
 public:
  EventWriter(std::ostream& out, bool jsonLines) : out_(out), jsonLines_(jsonLines) {}

  // A line of a site's watch: its JSON gains the site, a table line starts with it.
  void SiteLine(std::string_view site, std::string line) {
    // Lines from the local watch arrive with their newline, and Write adds its own, so line ends
    // are taken off first. A line left empty is dropped.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
      line.pop_back();
    }
    if (line.empty()) {
      return;
    }
    if (jsonLines_) {
      const Json event = Json::parse(line, nullptr, false);
      if (!event.is_object()) {
        return;  // never pass on what would not parse
      }
      Write(JsonLine(DeviceAtSite(event, site)));
    } else {
      Write(std::string(site) + "  " + line);
    }
  }

  // site-lost or site-back.
  void SiteEvent(std::string_view site, std::string_view event, std::string_view reason,
                 text::UiLanguage language) {
    const std::string time = IsoUtcTime(std::chrono::system_clock::now());
    if (jsonLines_) {
      Json line = Json::object();
      line["site"] = site;
      line["time"] = time;
      line["event"] = event;
      // site-back comes with no reason, and its JSON then has no "reason" key rather than an empty
      // one.
      if (!reason.empty()) {
        line["reason"] = reason;
      }
      Write(JsonLine(line));
    } else {
      Write(std::string(site) + "  " + time + "  " + Localized(event, language) +
            (reason.empty() ? "" : "  " + std::string(reason)));
    }
  }

 private:
  void Write(const std::string& line) {
    // Text and newline go out under one lock, so lines of different sites cannot mix. The mutex is
    // not recursive: nothing that holds it may call Write.
    std::lock_guard lock(mutex_);
    out_ << line << "\n" << std::flush;
  }
  std::mutex mutex_;
  std::ostream& out_;
  bool jsonLines_;
};

// An output stream that hands each whole line to a callback.
class LineBuffer final : public std::streambuf {
 public:
  explicit LineBuffer(std::function<void(std::string)> onLine) : onLine_(std::move(onLine)) {}

 protected:
  // The buffer never sets up a put area, so every character written to the stream ends up here. An
  // eof argument carries no character and is answered with success.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return traits_type::not_eof(c);
    }
    pending_ += traits_type::to_char_type(c);
    if (pending_.back() == '\n') {
      // `pending_` is emptied before the callback runs, so the next line starts clean. Only a
      // newline releases a line, and it is handed over with the line.
      onLine_(std::exchange(pending_, {}));
    }
    return c;
  }

 private:
  std::function<void(std::string)> onLine_;
  std::string pending_;
};

// Sleeps in short steps to notice an interrupt early: a wait of 1000 ms takes about ten. The
// steady clock keeps changes of the system time from stretching or cutting the wait.
bool WaitOrCancelled(std::chrono::milliseconds wait, const SiteRuns& runs) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < until) {
    if (runs.Cancelled()) {
      return false;
    }
    std::this_thread::sleep_for(kWaitStep);
  }
  return !runs.Cancelled();
}

// Watches one remote site until its rounds are done or the command is interrupted.
// False when it ends without its connection.
bool WatchThere(const CliOptions& options, const std::string& site, SiteContext& sites,
                EventWriter& events, std::ostream& err, std::mutex& errMutex,
                text::UiLanguage language) {
  const SshCommand ssh = MakeSshCommand(
      {site, sites.sshCommand, options.remoteCommand.value_or("netlaro-cli"), sites.batchMode});
  if (ssh.argv.empty()) {
    ReportSiteFailure(err, site, ssh.error, language);
    return false;
  }
  const RemoteRequest request{NETLARO_VERSION_TEXT, options.remoteArguments, std::nullopt, false};
  // Set while the site is away, so that an outage is announced once however many retries fail, and
  // site-back is written only after a site-lost.
  bool lost = false;
  // Counts ended runs over the whole watch and is not reset by a reconnection. With 3 rounds, the
  // third run that ends without completing gives up, after two waits.
  int attempts = 0;
  for (;;) {
    SiteRunHooks hooks;
    hooks.onConnected = [&] {
      if (lost) {
        events.SiteEvent(site, "site-back", "", language);
        lost = false;
      }
    };
    hooks.onOutputLine = [&](const std::string& line) { events.SiteLine(site, line); };
    hooks.onErrorLine = [&](const std::string& line) {
      std::lock_guard lock(errMutex);
      err << site << ": " << line << "\n" << std::flush;
    };
    const SiteRunOutcome outcome = RunSite(sites.launcher, ssh.argv, request, sites.runs, hooks);
    // Asked before the outcome is judged, so that a run ended by the user's interrupt is not
    // announced as a lost site.
    if (sites.runs.Cancelled()) {
      return true;
    }
    if (outcome.connected && !outcome.lost && outcome.exitStatus == kExitSearchCompleted) {
      return true;  // its --rounds are done
    }
    if (!lost) {
      const std::string reason = outcome.failure.value_or("the connection ended");
      ReportSiteFailure(err, site, reason, language);
      events.SiteEvent(site, "site-lost", reason, language);
      lost = true;
    }
    // With --rounds, as many tries as rounds; else until interrupted.
    if (options.watch.rounds && ++attempts >= *options.watch.rounds) {
      return false;
    }
    const auto every = std::chrono::seconds(options.watch.everySeconds);
    // An interval of 0 seconds still waits 1000 ms, and one of 5 seconds waits 5000 ms. An
    // interrupt during the wait counts as a normal end, not as a failed site.
    if (!WaitOrCancelled(std::max<std::chrono::milliseconds>(every, kLeastRetry), sites.runs)) {
      return true;
    }
  }
}

}  // namespace

int RunWatchOnSites(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                    discovery::SearchState& state, SiteContext& sites) {
  const text::UiLanguage language = ChooseLanguage(options, platform.locale);
  EventWriter events(streams.out, options.watch.jsonLines);
  std::mutex errMutex;
  // Chars rather than bools, because vector<bool> packs its elements into shared bytes and threads
  // writing neighbouring ones would race. The local site's entry stays 1, as its result goes to
  // `localStatus`.
  std::vector<char> ended(options.via.size(), 1);
  int localStatus = kExitSearchCompleted;
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < options.via.size(); ++i) {
      threads.emplace_back([&, i] {
        const std::string& site = options.via[i];
        if (site != kLocalSite) {
          ended[i] =
              WatchThere(options, site, sites, events, streams.err, errMutex, language) ? 1 : 0;
          return;
        }
        // Local output takes the same path as a remote site's lines, so it gains its site name and
        // shares the writer's lock.
        LineBuffer buffer([&events](std::string line) { events.SiteLine(kLocalSite, line); });
        std::ostream lines(&buffer);
        CliStreams local{lines, streams.err, false, nullptr};
        localStatus = RunWatchCommand(options, platform, local, state);
      });
    }
  }
  // The threads have joined by now, so the results can be read without a lock. An interrupt
  // outranks a failed site in the exit status.
  if (sites.runs.Cancelled() || state.cancelRequested.load() || localStatus == kExitInterrupted) {
    return kExitInterrupted;
  }
  const bool allRan = std::all_of(ended.begin(), ended.end(), [](char ok) { return ok != 0; });
  return allRan && localStatus == kExitSearchCompleted ? kExitSearchCompleted : kExitCannotSearch;
}

}  // namespace netlaro::cli
