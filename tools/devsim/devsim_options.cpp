/*
 * Turns command-line arguments into a DevsimOptions, or into one complaint about the first fault
 * found. ParseDevsimOptions splits each argument into a name and perhaps a value, sets flags
 * itself and leaves value options to ApplyValue, which checks the value and stores it. All of this
 * works on a local copy, so the caller's options change only when every argument was good. Rules
 * that involve two options are checked after the loop, when the order of the arguments no longer
 * matters.
 */
#include "devsim_options.h"

#include <charconv>
#include <limits>

#include "generated_devices.h"
#include "netlaro_version.h"

namespace netlaro::devsim {
namespace {

// The defaults and limits are written out as plain text here, so a change to a constant such as
// kDefaultDeviceCount or kLongestDelayMs needs a change here as well.
constexpr std::string_view kUsage =
    R"(Usage: netlaro-devsim [OPTION]...
Simulates network devices that answer the discovery and settings requests
sent to 239.0.255.255 UDP port 80. Runs until SIGINT or SIGTERM (exit 0).

Devices:
  --devices FILE.csv     devices from a CSV file: a header row naming the columns
                         model,name,mac,dhcp,ip,subnet,gateway,link (optional
                         videooutput), then one device per row; link is an
                         interface name
  --count N              N generated devices (default 4, at most 4096), spread
                         round-robin over the links
  --links IF[,IF...]     interfaces to serve (default: every interface that is
                         up, not loopback and has an IPv4 address)

Answers:
  --answer-ready         answer ReadyToDiscovery too (normally unanswered)
  --set-result KIND      SetNetworkInfo to a device's MAC: success (default;
                         ill-formed settings get "Failure"), failure (answer
                         "Failure", change nothing), silent (no answer, change
                         nothing), forgetful (answer "Success", change nothing)
  --reply-to TARGET      sender (default): to the request's source address and
                         port; group: to 239.0.255.254 port 80 on the link
  --delay MIN-MAX        send each reply after a random delay in milliseconds
                         (default 0-0, at most 60000; "N" means N-N)
  --seed N               seed of the randomness (delays, not-json bytes)
  --fault KIND           per GetNetworkInfo request and link, one bad datagram
                         beside the good replies (repeatable): malformed,
                         oversized, long-texts, duplicate (every good reply
                         twice), wrong-function, wrong-result, not-json,
                         leading-space

Running:
  --log FILE             every datagram received, one line each: milliseconds
                         since start, link, sender address:port, length, bytes
                         (printable ASCII as is, others and '\' as \xNN);
                         "-" for standard error
  --duration SECONDS     stop after this many seconds (exit 0)
  --ready-file PATH      write PATH (the process id) once every socket is bound
                         and joined; an old PATH is removed at start
  --help                 this text
  --version              the program's name and version

At most 65536 replies wait to be sent; further replies are dropped and
counted on standard error.
Exit status: 0 stopped normally, 1 could not run, 2 bad command line.
)";

// Accepts decimal digits that fill the whole text and fit the type. For the unsigned types used
// here from_chars takes no sign and no leading blank, and a value that is too large sets an error
// status. The test of end refuses "12x", but number already holds 12 by then, so callers read into
// a local and copy it only on success.
template <typename Number>
bool ReadNumber(std::string_view text, Number& number) {
  if (text.empty()) {
    return false;
  }
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
  return status == std::errc() && end == text.data() + text.size();
}

// "5" gives 5-5 and "10-20" gives 10-20. The split is at the first dash, so "-5" fails on an empty
// minimum and "1-2-3" fails on "2-3".
bool ReadDelay(std::string_view text, DelayWindow& delay) {
  const std::size_t dash = text.find('-');
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  if (dash == std::string_view::npos) {
    if (!ReadNumber(text, low)) {
      return false;
    }
    high = low;
  } else if (!ReadNumber(text.substr(0, dash), low) || !ReadNumber(text.substr(dash + 1), high)) {
    return false;
  }
  // The minimum must not exceed the maximum, since uniform_int_distribution, which DelayPicker
  // uses, requires that order. Checking high alone against the limit is enough once low is known
  // to be no larger.
  if (low > high || high > kLongestDelayMs) {
    return false;
  }
  delay = {low, high};
  return true;
}

// Adds at least one item, even for an empty list, and keeps empty items, so that the caller can
// refuse "eth0,,eth1".
void SplitInto(std::string_view list, std::vector<std::string>& items) {
  for (;;) {
    const std::size_t comma = list.find(',');
    items.emplace_back(list.substr(0, comma));
    if (comma == std::string_view::npos) {
      return;
    }
    list.remove_prefix(comma + 1);
  }
}

// Applies one option with its value; answers a complaint or an empty text.
std::string ApplyValue(std::string_view name, std::string_view value, DevsimOptions& options,
                       bool& countGiven) {
  if (name == "--devices") {
    if (value.empty()) {
      return "--devices needs a file name";
    }
    options.devicesFile = value;
  } else if (name == "--count") {
    std::size_t count = 0;
    // ReadNumber must succeed before count is compared. Zero is allowed and asks for no generated
    // devices.
    if (!ReadNumber(value, count) || count > kMostGeneratedDevices) {
      return "--count takes a number from 0 to " + std::to_string(kMostGeneratedDevices);
    }
    options.count = count;
    // The count alone cannot show that the option was given, because "--count 4" equals the
    // default. The check against --devices needs to know.
    countGiven = true;
  } else if (name == "--links") {
    // Names gather in a local list until all are known to be filled. A repeated --links adds to
    // the earlier names, whereas most other value options keep the last value.
    std::vector<std::string> links;
    SplitInto(value, links);
    for (const std::string& link : links) {
      if (link.empty()) {
        return "--links takes interface names separated by commas";
      }
    }
    options.links.insert(options.links.end(), links.begin(), links.end());
  } else if (name == "--set-result") {
    if (value == "success") {
      options.behaviour.setResult = SetResult::kSuccess;
    } else if (value == "failure") {
      options.behaviour.setResult = SetResult::kFailure;
    } else if (value == "silent") {
      options.behaviour.setResult = SetResult::kSilent;
    } else if (value == "forgetful") {
      options.behaviour.setResult = SetResult::kForgetful;
    } else {
      return "--set-result takes success, failure, silent or forgetful";
    }
  } else if (name == "--reply-to") {
    if (value == "sender") {
      options.replyTo = ReplyTarget::kSender;
    } else if (value == "group") {
      options.replyTo = ReplyTarget::kGroup;
    } else {
      return "--reply-to takes sender or group";
    }
  } else if (name == "--delay") {
    if (!ReadDelay(value, options.delay)) {
      return "--delay takes MIN-MAX in milliseconds, MIN <= MAX <= " +
             std::to_string(kLongestDelayMs);
    }
  } else if (name == "--seed") {
    std::uint64_t seed = 0;
    if (!ReadNumber(value, seed)) {
      return "--seed takes a number";
    }
    options.seed = seed;
  } else if (name == "--fault") {
    const auto kind = FaultFromName(value);
    if (!kind) {
      return "unknown fault \"" + std::string(value) +
             "\" (malformed, oversized, long-texts, duplicate, wrong-function, wrong-result, "
             "not-json, leading-space)";
    }
    // Repeats are kept here; the DeviceLab constructor reduces them to one of each kind.
    options.behaviour.faults.push_back(*kind);
  } else if (name == "--log") {
    if (value.empty()) {
      return "--log needs a file name or -";
    }
    options.logPath = value;
  } else if (name == "--duration") {
    std::uint32_t seconds = 0;
    if (!ReadNumber(value, seconds) || seconds == 0) {
      return "--duration takes a whole number of seconds above 0";
    }
    options.durationSeconds = seconds;
  } else if (name == "--ready-file") {
    if (value.empty()) {
      return "--ready-file needs a file name";
    }
    options.readyFile = value;
  }
  // A name that no branch knows also ends here without a complaint, so each name in TakesValue
  // needs its own branch above.
  return {};
}

// A new flag also needs a branch in the conditional expression of ParseDevsimOptions, where a name
// that is neither --help nor --version sets answerReady.
bool IsFlag(std::string_view name) {
  return name == "--help" || name == "--version" || name == "--answer-ready";
}

// Decides whether an argument may use up the next one, before ApplyValue looks at the value.
bool TakesValue(std::string_view name) {
  constexpr std::string_view kNames[] = {
      "--devices", "--count", "--links", "--set-result", "--reply-to",   "--delay",
      "--seed",    "--fault", "--log",   "--duration",   "--ready-file",
  };
  for (const std::string_view known : kNames) {
    if (name == known) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseDevsimOptions(std::span<const std::string_view> arguments, DevsimOptions& options,
                        std::string& error) {
  DevsimOptions read;
  bool countGiven = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    std::string_view name = arguments[index];
    std::optional<std::string_view> value;
    // Only the first '=' separates, so "--log=a=b" gives the value "a=b". Arguments without the
    // two dashes stay whole, which lets the complaint about them show the full text.
    if (const std::size_t equals = name.find('=');
        name.starts_with("--") && equals != std::string_view::npos) {
      // The value must be taken before name is shortened, since both are cut from the same view.
      // "--count=" yields a value that is present but empty, so the next argument is not used in
      // its place.
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // Flags do not end the parsing: after --help a bad argument still makes the whole command line
    // fail.
    if (IsFlag(name)) {
      if (value) {
        error = std::string(name) + " takes no value";
        return false;
      }
      (name == "--help"      ? read.help
       : name == "--version" ? read.version
                             : read.behaviour.answerReady) = true;
      continue;
    }
    if (!TakesValue(name)) {
      error =
          (name.starts_with("-") ? "unknown option " : "unexpected argument ") + std::string(name);
      return false;
    }
    if (!value) {
      if (index + 1 == arguments.size()) {
        error = std::string(name) + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like. That lets "--log -" work, and it also
      // means that "--log --help" names a file "--help".
      value = arguments[++index];
    }
    if (std::string complaint = ApplyValue(name, *value, read, countGiven); !complaint.empty()) {
      error = std::move(complaint);
      return false;
    }
  }
  // Compared after the loop, so that either order of the two options is caught.
  if (countGiven && !read.devicesFile.empty()) {
    error = "--count and --devices exclude each other";
    return false;
  }
  options = std::move(read);
  return true;
}

// The version macro has to be a string literal, because it is joined to its neighbours at compile
// time. The view then points to static storage and stays valid.
std::string_view DevsimVersion() {
  return "netlaro-devsim " NETLARO_VERSION_TEXT "\n";
}

std::string_view DevsimUsage() {
  return kUsage;
}

}  // namespace netlaro::devsim
