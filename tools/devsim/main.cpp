// netlaro-devsim: simulated network devices for tests, demos and training.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "delay_picker.h"
#include "device_lab.h"
#include "devices_csv.h"
#include "devsim_options.h"
#include "generated_devices.h"
#include "link_choice.h"
#include "link_socket.h"
#include "log_file.h"
#include "present_interfaces.h"
#include "signal_watch.h"
#include "simulator.h"

namespace netlaro::devsim {
namespace {

// Exit code for a run that could not start; main uses the same 1 for an exception and 2 for a bad
// command line.
constexpr int kExitCannotRun = 1;
// A device file larger than this is refused, so memory stays bounded.
constexpr std::streamoff kLargestDeviceFile = 16 * 1024 * 1024;

int Fail(const std::string& text) {
  std::fprintf(stderr, "netlaro-devsim: %s\n", text.c_str());
  return kExitCannotRun;
}

[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code ignored;
  // On Linux a directory can be opened for reading and fails only when read, so it is caught here
  // for a clear message. An error of the check itself is ignored, as opening the file then has its
  // own report.
  if (std::filesystem::is_directory(path, ignored)) {
    error = path + " is a directory";
    return false;
  }
  // Cleared because a stream need not set errno; an old value would otherwise be printed as the
  // reason.
  errno = 0;
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) {
    error = "cannot read " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  // The file was opened at its end, so the position is its size. Exactly 16777216 bytes still
  // pass.
  if (file.tellg() > kLargestDeviceFile) {
    error = path + " is larger than 16 MiB";
    return false;
  }
  file.seekg(0);
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

// Without a device file the devices are generated and this answers true. With one, the parser is
// given the names of the chosen links, so ChooseLinks must have run first.
[[nodiscard]] bool LoadDevices(const DevsimOptions& options, const std::vector<LinkInfo>& links,
                               std::vector<SimulatedDevice>& devices, std::string& error) {
  if (options.devicesFile.empty()) {
    devices = GenerateDevices(options.count, links);
    return true;
  }
  std::string text;
  if (!ReadWholeFile(options.devicesFile, text, error)) {
    return false;
  }
  std::vector<std::string> names;
  for (const LinkInfo& link : links) {
    names.push_back(link.name);
  }
  if (!ReadDevicesCsv(text, names, devices, error)) {
    error = options.devicesFile + ": " + error;
    return false;
  }
  return true;
}

// Written whole under a temporary name first, so that a script that waits
// for the file never reads half of it.
[[nodiscard]] bool WriteReadyFile(const std::string& path, std::string& error) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::trunc);
    file << getpid() << '\n';
    // A failed open shows up here too, since the stream is then already in a failed state. Leaving
    // the block closes the file before the rename.
    if (!file.flush()) {
      error = "cannot write " + temporary;
      return false;
    }
  }
  // Both names are in the same directory, so the rename puts the finished file in place in one
  // step, replacing one already there.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + temporary + " to " + path;
    return false;
  }
  return true;
}

// Sets everything up in order, serves until the simulator returns, then prints the totals. A setup
// step that fails ends the run before the ready file appears. The signal watch, lab and log are
// declared before the simulator and so outlive it.
int Run(const DevsimOptions& options) {
  const SignalWatch signals;
  if (!signals.Valid()) {
    return Fail("cannot watch SIGINT and SIGTERM");
  }
  if (!options.readyFile.empty()) {
    std::remove(options.readyFile.c_str());  // a file left by an earlier run must not count
  }
  std::string error;
  std::vector<PresentInterface> present;
  std::vector<LinkInfo> links;
  if (!ListPresentInterfaces(present, error) ||
      !ChooseLinks(options.links, present, links, error)) {
    return Fail(error);
  }
  std::vector<SimulatedDevice> devices;
  if (!LoadDevices(options, links, devices, error)) {
    return Fail(error);
  }
  // The summary prints this number, so that a run with a random seed can be repeated by giving the
  // same seed as an option.
  const std::uint64_t seed = options.seed.value_or(std::random_device{}());
  DeviceLab lab(links, std::move(devices), options.behaviour, seed);

  LogFile log;
  if (!options.logPath.empty() && !log.Open(options.logPath, error)) {
    return Fail(error);
  }
  // Each socket sits at the same index as its link.
  std::vector<UniqueFd> sockets(links.size());
  for (std::size_t link = 0; link < links.size(); ++link) {
    if (!OpenLinkSocket(links[link], sockets[link], error)) {
      return Fail(error);
    }
  }
  // Written only once every socket is bound and joined, so datagrams sent after the file appears
  // can wait in the sockets until the simulator reads them.
  if (!options.readyFile.empty() && !WriteReadyFile(options.readyFile, error)) {
    return Fail(error);
  }

  // Stays empty without the option, which keeps "no duration given" apart from zero seconds.
  std::optional<std::chrono::seconds> duration;
  if (options.durationSeconds) {
    duration = std::chrono::seconds(*options.durationSeconds);
  }
  // A stream of its own, so that the delays do not shift with the faults.
  Simulator simulator(lab, std::move(sockets), signals, log, options.replyTo,
                      DelayPicker(options.delay, seed ^ 0x9E3779B97F4A7C15u), duration);
  simulator.Run();
  const RunCounts& counts = simulator.Counts();
  std::fprintf(stderr,
               "netlaro-devsim: devices %zu, links %zu, seed %llu; datagrams received %llu, "
               "replies sent %llu, dropped %llu, failed sends %llu\n",
               lab.Devices().size(), links.size(), static_cast<unsigned long long>(seed),
               static_cast<unsigned long long>(counts.received),
               static_cast<unsigned long long>(counts.sent),
               static_cast<unsigned long long>(counts.dropped),
               static_cast<unsigned long long>(counts.sendFailures));
  return 0;
}

}  // namespace
}  // namespace netlaro::devsim

int main(int argc, char** argv) {
  using namespace netlaro::devsim;
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  DevsimOptions options;
  std::string error;
  if (!ParseDevsimOptions(arguments, options, error)) {
    std::fprintf(stderr, "netlaro-devsim: %s\nTry 'netlaro-devsim --help'.\n", error.c_str());
    return 2;  // a bad command line
  }
  // Looked at after parsing, so a bad command line wins over both; help wins over version.
  if (options.help) {
    std::fwrite(DevsimUsage().data(), 1, DevsimUsage().size(), stdout);
    return 0;
  }
  if (options.version) {
    std::fwrite(DevsimVersion().data(), 1, DevsimVersion().size(), stdout);
    return 0;
  }
  // Failures that are thrown rather than returned, such as memory running out, end in one line and
  // code 1 instead of a terminated process.
  try {
    return Run(options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "netlaro-devsim: %s\n", failure.what());
    return 1;
  }
}
