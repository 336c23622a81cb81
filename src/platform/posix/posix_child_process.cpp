/*
 * Runs a child program with its three standard streams joined to pipes. Start creates the pipes,
 * spawns the child with the far ends as its standard streams, and hands the near ends and the
 * process id to a PosixChildProcess. That object then feeds, reads, signals and reaps the child.
 * Input and waiting have separate mutexes, so a blocked Wait does not hold up WriteInput; the two
 * read methods take no lock.
 */
#include "platform/posix/posix_child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/posix/unique_fd.h"

extern char** environ;

namespace netlaro::platform::posix {
namespace {

struct Pipe {
  UniqueFd read;
  UniqueFd write;
};

bool MakePipe(Pipe& pipe) {
  std::array<int, 2> fds{};
  // Close-on-exec keeps these descriptors out of the child, while the copies that dup2 makes do
  // not carry the flag and stay open. Otherwise the child would hold the write end of its own
  // input and never see that input end.
  if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
    return false;
  }
  pipe.read.Reset(fds[0]);
  pipe.write.Reset(fds[1]);
  return true;
}

// Appends to chunk without clearing it, up to 4096 bytes per call. False means end of stream or a
// read error, with no distinction.
bool ReadSome(int fd, std::string& chunk) {
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got > 0) {
      chunk.append(buffer.data(), static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    return false;
  }
}

class PosixChildProcess final : public ChildProcess {
 public:
  PosixChildProcess(pid_t pid, UniqueFd input, UniqueFd output, UniqueFd error)
      : pid_(pid), input_(std::move(input)), output_(std::move(output)), error_(std::move(error)) {}
  ~PosixChildProcess() override {
    // Destroying the object blocks until the child has ended, and reaping it here leaves no
    // zombie.
    Terminate();
    (void)Wait();
  }
  PosixChildProcess(const PosixChildProcess&) = delete;
  PosixChildProcess& operator=(const PosixChildProcess&) = delete;

  bool WriteInput(std::string_view bytes) override {
    std::lock_guard lock(inputMutex_);
    while (!bytes.empty() && input_.IsValid()) {
      // MSG_NOSIGNAL is for sockets only: a pipe whose reader is gone must not
      // end this process, so SIGPIPE is taken as EPIPE here.
      const ssize_t written = ::write(input_.Get(), bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) {
        continue;
      }
      if (written <= 0) {
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // An empty write succeeds even after CloseInput; bytes left over once the input is closed give
    // false.
    return bytes.empty();
  }
  void CloseInput() override {
    std::lock_guard lock(inputMutex_);
    input_.Reset();
  }
  bool ReadOutput(std::string& chunk) override { return ReadSome(output_.Get(), chunk); }
  bool ReadError(std::string& chunk) override { return ReadSome(error_.Get(), chunk); }
  int Wait() override {
    // Held through the blocking waitpid, so Terminate only tries for this lock; waiting for it
    // would delay the signal until the child ended by itself.
    std::lock_guard lock(waitMutex_);
    if (!ended_) {
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      ended_ = true;
      // Follows the shell's convention: exit code 3 gives 3, and an end by SIGTERM, signal 15,
      // gives 128 + 15 = 143. The result is kept because a child can be reaped only once.
      exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return exitStatus_;
  }
  void Terminate() override {
    // Only while it has not been waited for: its id may be another's after.
    std::unique_lock lock(waitMutex_, std::try_to_lock);
    if (lock.owns_lock() ? !ended_ : true) {
      ::kill(pid_, SIGTERM);
    }
  }

 private:
  pid_t pid_;
  std::mutex inputMutex_;
  UniqueFd input_;
  UniqueFd output_;
  UniqueFd error_;
  std::mutex waitMutex_;
  bool ended_ = false;
  int exitStatus_ = 0;
};

}  // namespace

std::unique_ptr<ChildProcess> PosixProcessLauncher::Start(const std::vector<std::string>& argv,
                                                          std::string& error) {
  if (argv.empty()) {
    error = "no program given";
    return nullptr;
  }
  // A reader gone from the input pipe must give EPIPE, not end this program.
  ::signal(SIGPIPE, SIG_IGN);
  Pipe input;
  Pipe output;
  Pipe errors;
  if (!MakePipe(input) || !MakePipe(output) || !MakePipe(errors)) {
    error = std::strerror(errno);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.read.Get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output.write.Get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors.write.Get(), STDERR_FILENO);
  // The child starts with the signals this program blocks for its own
  // interrupt thread unblocked, so that Ctrl+C and SIGTERM end it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // An ignored signal stays ignored across exec, so SIGPIPE, ignored above, has to be put back to
  // its default for the child.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> words;
  for (const std::string& word : argv) {
    words.push_back(const_cast<char*>(word.c_str()));
  }
  // The pointers borrow argv's strings, and the null marks the end of the list.
  words.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, words[0], &actions, &attributes, words.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The spawn call returns its error number instead of setting errno.
  if (spawned != 0) {
    error = argv[0] + ": " + std::strerror(spawned);
    return nullptr;
  }
  // Only the parent's ends move into the object; the child's ends stay behind in the local pipes.
  return std::make_unique<PosixChildProcess>(pid, std::move(input.write), std::move(output.read),
                                             std::move(errors.read));
}

}  // namespace netlaro::platform::posix
