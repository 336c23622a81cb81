// search on several sites at once.
#include "cli/output/program_message.h"
#include "cli/remote/site_commands.h"

#include <mutex>
#include <thread>

#include "cli/options/cli_texts.h"
#include "cli/output/device_table_output.h"
#include "cli/output/json_output.h"
#include "cli/output/listed_device_marks.h"
#include "cli/remote/site_failure.h"
#include "cli/remote/ssh_command.h"
#include "devicelist/device_marks.h"
#include "netlaro_version.h"

namespace netlaro::cli {
namespace {

// One site's slot in the results. Each slot is written only by the thread of its site, and the
// slots are merged after the threads have been joined. A failed site leaves `devices` as the empty
// array it starts with, so the merge can loop over every slot without asking first.
struct SiteDevices {
  Json devices = Json::array();
  std::optional<std::string> failure;
  bool interrupted = false;
};

// A site's answer carries marks only as codes, so they are turned back into marks by comparing
// each code with the code of every known mark. Entries that are not strings, or that match none of
// the four, are dropped without an error.
std::string MarksTextFromCodes(const Json& codes, text::UiLanguage language) {
  std::vector<devicelist::DeviceMark> marks;
  for (const Json& code : codes) {
    for (const auto mark : {devicelist::DeviceMark::IpConflict, devicelist::DeviceMark::HostIp,
                            devicelist::DeviceMark::OffSubnet, devicelist::DeviceMark::InvalidIp}) {
      if (code.is_string() && code.get<std::string>() == devicelist::MarkCode(mark)) {
        marks.push_back(mark);
      }
    }
  }
  return MarksText(marks, language);
}

std::string CellText(const Json& value) {
  if (value.is_string()) {
    return value.get<std::string>();
  }
  if (value.is_number_integer()) {
    // The list's row number: three digits.
    const std::string digits = std::to_string(value.get<long long>());
    // 7 becomes "007" and 42 becomes "042", while 1234 stays as it is. The size is unsigned, so
    // the test must come before the subtraction: 3 - 4 would wrap to a huge count of zeros.
    return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
  }
  return value.dump();
}

// `language` for the Notes words; the CSV keeps the codes (English).
std::vector<std::vector<std::string>> SiteRows(const Json& devices, std::vector<std::string> header,
                                               text::UiLanguage language) {
  std::vector<std::vector<std::string>> rows{std::move(header)};
  for (const Json& device : devices) {
    std::vector<std::string> row{device.value("site", std::string())};
    for (const std::string_view key : kDeviceKeys) {
      // A key that a device lacks still gives an empty cell; without it, later cells would slide
      // under the wrong header.
      row.push_back(device.contains(key) ? CellText(device[std::string(key)]) : std::string());
    }
    row.push_back(MarksTextFromCodes(device.value("marks", Json::array()), language));
    rows.push_back(std::move(row));
  }
  return rows;
}

SiteDevices SearchHere(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                       discovery::SearchState& state, text::UiLanguage language) {
  SiteDevices result;
  // Progress lines would mix with the other sites' lines.
  CliStreams quiet{streams.out, streams.err, false, nullptr};
  // `quiet` also silences the final status line, but warnings and the reason for a failed search
  // still reach the error stream.
  const int searched = RunSearch(options, platform, quiet, state, language);
  if (searched == kExitCannotSearch) {
    result.failure = Localized("the search cannot run here", language);
    return result;
  }
  // An interrupted search is no failure: the devices found so far go on through the same sorting
  // and marking as a full list.
  result.interrupted = searched == kExitInterrupted;
  SortAsAsked(options, state.devices);
  const DeviceMarkList marks =
      MarkListedDevices(state, platform.diagnostics.ListInterfaceAddresses());
  result.devices = DeviceTableJson(state.devices, marks);
  streams.err << MarkAdviceLines(marks, language) << std::flush;
  return result;
}

SiteDevices SearchThere(const CliOptions& options, const std::string& site, SiteContext& sites,
                        std::ostream& err, std::mutex& errMutex) {
  SiteDevices result;
  const SshCommand ssh = MakeSshCommand(
      {site, sites.sshCommand, options.remoteCommand.value_or("netlaro-cli"), sites.batchMode});
  if (ssh.argv.empty()) {
    result.failure = ssh.error;
    return result;
  }
  RemoteRequest request{NETLARO_VERSION_TEXT, options.remoteArguments, std::nullopt, false};
  // JSON is asked for whatever format the user chose, because the answer is parsed here and the
  // chosen format is applied only to the merged list.
  request.arguments.insert(request.arguments.end(), {"--format", "json"});
  std::string output;
  SiteRunHooks hooks;
  // Joining the lines without their breaks does not change the JSON, since a string in it cannot
  // hold a raw line break.
  hooks.onOutputLine = [&output](const std::string& line) { output += line; };
  hooks.onErrorLine = [&](const std::string& line) {
    std::lock_guard lock(errMutex);
    err << site << ": " << line << "\n" << std::flush;
  };
  const SiteRunOutcome outcome = RunSite(sites.launcher, ssh.argv, request, sites.runs, hooks);
  result.interrupted = outcome.connected && outcome.exitStatus == kExitInterrupted;
  // Interruption is tested first, so that a remote search stopped midway can still hand over its
  // partial list.
  if (outcome.failure && !result.interrupted) {
    result.failure = outcome.failure;
    return result;
  }
  // With exceptions turned off, bad or empty output gives a discarded value, which the array test
  // below rejects. An exception leaving the thread's function would end the whole program.
  const Json devices = Json::parse(output, nullptr, false);
  if (!devices.is_array()) {
    result.failure = "its answer is not a JSON list of devices";
    return result;
  }
  result.devices = devices;
  return result;
}

}  // namespace

int RunSearchOnSites(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                     discovery::SearchState& state, SiteContext& sites) {
  const text::UiLanguage language = ChooseLanguage(options, platform.locale);
  // Sized before any thread starts, so the slots never move and each thread can fill its own
  // without a lock.
  std::vector<SiteDevices> results(options.via.size());
  std::mutex errMutex;
  {
    // Every site at once: the time of the slowest, not of all together.
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < options.via.size(); ++i) {
      // `i` is captured by value because the loop goes on changing it. The references stay valid
      // because the jthreads join at the end of the enclosing block, before any of those locals
      // goes away.
      threads.emplace_back([&, i] {
        const std::string& site = options.via[i];
        results[i] = site == kLocalSite ? SearchHere(options, platform, streams, state, language)
                                        : SearchThere(options, site, sites, streams.err, errMutex);
        if (streams.errIsTerminal && !results[i].failure) {
          // Progress: the sites end one by one.
          std::lock_guard lock(errMutex);
          Say(streams.err, language, "site {}: {} devices",
              {site, std::to_string(results[i].devices.size())});
        }
      });
    }
  }
  const bool interrupted = sites.runs.Cancelled() || state.cancelRequested.load();
  Json devices = Json::array();
  bool failed = false;
  // Merging by index keeps the sites in the order of `options.via`, whichever of them answered
  // first.
  for (std::size_t i = 0; i < results.size(); ++i) {
    for (const Json& device : results[i].devices) {
      devices.push_back(DeviceAtSite(device, options.via[i]));
    }
    // After an interrupt the failures are not reported, and the exit status is kExitInterrupted
    // whatever the sites answered.
    if (results[i].failure && !interrupted) {
      failed = true;
      ReportSiteFailure(streams.err, options.via[i], *results[i].failure, language);
    }
  }
  switch (options.format) {
    case OutputFormat::Table: {
      std::vector<std::string> header = DeviceHeaderCells(language);
      header.insert(header.begin(), Localized("Site", language));
      streams.out << FormatAlignedRows(SiteRows(devices, std::move(header), language));
      break;
    }
    case OutputFormat::Csv: {
      std::vector<std::string> header = DeviceKeyCells();
      header.insert(header.begin(), "site");
      streams.out << FormatCsvRows(SiteRows(devices, std::move(header), text::kEnglish));
      break;
    }
    case OutputFormat::Json:
      streams.out << JsonDocument(devices);
      break;
  }
  streams.out.flush();
  if (interrupted) {
    return kExitInterrupted;
  }
  // One failed site is enough for kExitCannotSearch, though the devices of the others are already
  // printed: with three sites and one failure, two lists come out and the status is 1.
  return failed ? kExitCannotSearch : kExitSearchCompleted;
}

}  // namespace netlaro::cli
