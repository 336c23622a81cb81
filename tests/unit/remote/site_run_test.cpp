/*
 * Runs RunSite against a scripted ssh, so that no process is started. A test fills a Script with
 * output, error text and an exit status; RunScript hands it to a FakeLauncher, whose FakeChild
 * plays it back and records in the same Script what it was sent and whether it was terminated. The
 * test then compares the Script with the outcome and the lines that the hooks collected. Launcher
 * and child hold the Script by reference, so it must outlive the run.
 */
#include "cli/remote/site_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <sstream>

#include "cli/options/cli_options.h"

namespace netlaro::cli {
namespace {

using testing::HasSubstr;

// ssh as the test scripts it: what it writes, how it ends, and what it was given.
struct Script {
  // Each entry is what one read delivers, not one line, so a test can cut the text anywhere.
  std::deque<std::string> output;
  std::deque<std::string> error;
  int exitStatus = 0;
  std::string input;  // what was written to it
  bool inputClosed = false;
  bool terminated = false;
  std::vector<std::string> argv;
};

class FakeChild final : public platform::ChildProcess {
 public:
  explicit FakeChild(Script& script) : script_(script) {}
  bool WriteInput(std::string_view bytes) override {
    script_.input += bytes;
    return true;
  }
  void CloseInput() override { script_.inputClosed = true; }
  bool ReadOutput(std::string& chunk) override { return Next(script_.output, chunk); }
  bool ReadError(std::string& chunk) override { return Next(script_.error, chunk); }
  // Answers the scripted status at once, even after Terminate.
  int Wait() override { return script_.exitStatus; }
  void Terminate() override { script_.terminated = true; }

 private:
  bool Next(std::deque<std::string>& queue, std::string& chunk) {
    // One lock guards the taking of chunks from both queues, so output and error can be read from
    // different threads.
    std::lock_guard lock(mutex_);
    // False means the end of the stream. After Terminate the chunks still queued are never
    // delivered.
    if (queue.empty() || script_.terminated) {
      return false;
    }
    chunk += queue.front();
    queue.pop_front();
    return true;
  }
  Script& script_;
  std::mutex mutex_;
};

class FakeLauncher final : public platform::ProcessLauncher {
 public:
  explicit FakeLauncher(Script& script) : script_(script) {}
  std::unique_ptr<platform::ChildProcess> Start(const std::vector<std::string>& argv,
                                                std::string& error) override {
    script_.argv = argv;
    // This program name selects the failed start: a null pointer, with the reason in error.
    if (argv[0] == "missing-ssh") {
      error = "No such file or directory";
      return nullptr;
    }
    return std::make_unique<FakeChild>(script_);
  }

 private:
  Script& script_;
};

// Output is joined into one string, errors are kept apart: output lines arrive with their line
// end, error lines without it.
struct ScriptRun {
  SiteRunOutcome outcome;
  std::string output;
  std::vector<std::string> errors;
};

// Playing a Script empties its queues, so each run needs a new one. The hooks write into the local
// run, which is safe to return because they are not used after RunSite.
ScriptRun RunScript(Script& script, std::vector<std::string> argv = {"ssh", "--", "site", "x"}) {
  FakeLauncher launcher(script);
  SiteRuns runs;
  ScriptRun run;
  SiteRunHooks hooks;
  hooks.onOutputLine = [&run](const std::string& line) { run.output += line; };
  hooks.onErrorLine = [&run](const std::string& line) { run.errors.push_back(line); };
  const RemoteRequest request{"1.0.0", {"search", "--format", "json"}, std::nullopt, false};
  run.outcome = RunSite(launcher, argv, request, runs, hooks);
  return run;
}

TEST(SiteRun, SendsTheRequestAndPassesOnTheLinesAfterTheVersion) {
  Script script;
  // The version line and the output arrive cut anywhere.
  const std::string version = RemoteVersionLine();
  // The first read ends inside the version line, the second holds its rest and the start of the
  // JSON line. The version must be taken off, the JSON line put together again, and "tail" passed
  // on though no line end follows it.
  script.output = {version.substr(0, 5), version.substr(5) + "[{\"ip\":", "\"10.77.1.5\"}]\n",
                   "tail"};
  const ScriptRun run = RunScript(script);
  EXPECT_TRUE(run.outcome.connected);
  EXPECT_EQ(std::nullopt, run.outcome.failure);
  EXPECT_EQ("[{\"ip\":\"10.77.1.5\"}]\ntail", run.output);
  EXPECT_EQ(EncodeRemoteRequest({"1.0.0", {"search", "--format", "json"}, std::nullopt, false}),
            script.input);
  EXPECT_TRUE(script.inputClosed);
}

// A site counts as connected once its version line is accepted. Status 255 therefore means two
// things: with no version line ssh never got through, after one the connection was lost. Status 3
// after the version line is the remote program's own failure, so nothing was lost.
TEST(SiteRun, NamesEachWayOfFailing) {
  // VersionText serves below as a whole version line; without its last character it can be found
  // inside a message.
  const std::string ours = VersionText().substr(0, VersionText().size() - 1);
  const struct {
    std::string name;
    std::deque<std::string> output;
    std::deque<std::string> error;
    int exitStatus;
    bool connected;
    bool lost;
    std::vector<std::string> words;  // the failure holds each
  } cases[] = {
      {"ssh cannot connect",
       {},
       {"ssh: connect to host h port 22: Connection refused\r\n"},
       255,
       false,
       false,
       {"ssh: connect to host h port 22: Connection refused"}},
      {"host key refused",
       {},
       {"No ED25519 host key is known\n", "Host key verification failed.\n"},
       255,
       false,
       false,
       {"Host key verification failed."}},
      {"no program there",
       {},
       {"bash: line 1: netlaro-cli: command not found\n"},
       127,
       false,
       false,
       {"netlaro-cli was not found there", "command not found"}},
      {"another program", {"Welcome!\n"}, {}, 0, false, false, {"not netlaro-cli", "Welcome!"}},
      {"another major version",
       {"netlaro-cli 99.0.0\n", "[]\n"},
       {},
       0,
       false,
       false,
       {"netlaro-cli 99.0.0", ours, "major version"}},
      {"connection lost",
       {VersionText(), "{\"event\":"},
       {"Connection reset\n"},
       255,
       true,
       true,
       {"the connection was lost", "Connection reset"}},
      {"remote exit status",
       {VersionText()},
       {"netlaro-cli: no such device\n"},
       3,
       true,
       false,
       {"exit status 3", "no such device"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Script script;
    script.output = c.output;
    script.error = c.error;
    script.exitStatus = c.exitStatus;
    const ScriptRun run = RunScript(script);
    EXPECT_EQ(c.connected, run.outcome.connected);
    EXPECT_EQ(c.lost, run.outcome.lost);
    // ASSERT, because the loop below dereferences the failure.
    ASSERT_TRUE(run.outcome.failure);
    for (const std::string& word : c.words) {
      EXPECT_THAT(*run.outcome.failure, HasSubstr(word));
    }
  }
}

// The exit status is 0 here, so the version line alone must make RunSite terminate the child and
// keep the JSON from the output hook.
TEST(SiteRun, AnotherMajorVersionIsEndedBeforeItsOutputIsTaken) {
  Script script;
  script.output = {"netlaro-cli 99.0.0\n", "[{\"ip\":\"10.77.1.5\"}]\n"};
  const ScriptRun run = RunScript(script);
  EXPECT_TRUE(script.terminated);
  EXPECT_EQ("", run.output);
}

TEST(SiteRun, PassesOnStandardErrorLineByLineAndSaysWhenSshCannotStart) {
  Script script;
  script.output = {VersionText()};
  // "warn" and "ing one" come in separate reads and must be joined, while the second read also
  // holds a whole further line.
  script.error = {"warn", "ing one\nwarning two\n"};
  const ScriptRun run = RunScript(script);
  EXPECT_EQ((std::vector<std::string>{"warning one", "warning two"}), run.errors);

  Script missing;
  const ScriptRun notStarted = RunScript(missing, {"missing-ssh", "--", "site"});
  ASSERT_TRUE(notStarted.outcome.failure);
  EXPECT_THAT(*notStarted.outcome.failure, HasSubstr("cannot start ssh: No such file"));
}

}  // namespace
}  // namespace netlaro::cli
