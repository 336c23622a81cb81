/*
 * Gives the tests what they need around the code under test: the lab's names from the environment,
 * sockets made inside its namespace, waits on descriptors and shell commands. Device names are
 * built from the lab's name and a link index, so a lab called x has x-p1 and x-l1 on link 1.
 * Failures to open a namespace, a socket or a pipe are thrown with the errno text, while
 * WaitReadable and RunCommand answer false.
 */
#include "lab.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace netlaro::e2e {

using platform::posix::UniqueFd;

namespace {

std::runtime_error SystemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

UniqueFd OpenNamespace(const std::string& path) {
  UniqueFd descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!descriptor.IsValid()) {
    throw SystemError("open " + path);
  }
  return descriptor;
}

}  // namespace

std::optional<Lab> Lab::FromEnvironment() {
  const char* name = std::getenv("NETLARO_LAB");
  if (name == nullptr || *name == '\0') {
    return std::nullopt;
  }
  return Lab{name};
}

std::string Lab::PcDevice(std::size_t link) const {
  return name + "-p" + std::to_string(link);
}

std::string Lab::LabDevice(std::size_t link) const {
  return name + "-l" + std::to_string(link);
}

UniqueFd CreateSocketInNamespace(const std::string& netnsName, int type) {
  const UniqueFd home = OpenNamespace("/proc/thread-self/ns/net");
  const UniqueFd target = OpenNamespace("/var/run/netns/" + netnsName);
  // setns moves only the calling thread. The way home is opened before it, because afterwards
  // /proc/thread-self would name the lab namespace.
  if (::setns(target.Get(), CLONE_NEWNET) != 0) {
    throw SystemError("setns into " + netnsName);
  }
  UniqueFd socket(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
  // The setns back may change errno, so what socket() left is kept for the message below.
  const int socketError = errno;
  if (::setns(home.Get(), CLONE_NEWNET) != 0) {
    // Going on in the lab namespace would send the test's traffic from there.
    std::perror("setns back to the test's own namespace");
    std::abort();
  }
  if (!socket.IsValid()) {
    errno = socketError;
    throw SystemError("socket in " + netnsName);
  }
  return socket;
}

bool WaitReadable(int descriptor, std::chrono::milliseconds timeout) {
  pollfd waiting{descriptor, POLLIN, 0};
  int ready = 0;
  // A signal starts poll again with the full timeout, so the wait can last longer than asked.
  do {
    ready = ::poll(&waiting, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  // poll also answers 1 for an error or hang-up alone, hence the look at POLLIN.
  return ready == 1 && (waiting.revents & POLLIN) != 0;
}

bool RunCommand(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

std::string CommandOutput(const std::string& command) {
  struct PipeCloser {
    void operator()(FILE* pipe) const noexcept { ::pclose(pipe); }
  };
  const std::unique_ptr<FILE, PipeCloser> pipe(::popen(command.c_str(), "r"));
  if (!pipe) {
    throw SystemError("popen " + command);
  }
  std::string output;
  std::array<char, 512> chunk{};
  std::size_t read = 0;
  while ((read = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0) {
    output.append(chunk.data(), read);
  }
  return output;
}

}  // namespace netlaro::e2e
