#include "cli/search/search_command.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options/cli_texts.h"
#include "cli/options/option_table.h"
#include "cli/output/device_table_output.h"
#include "cli/output/listed_device_marks.h"
#include "cli/output/port_holder_text.h"
#include "cli/output/program_message.h"
#include "cli/output/stream_sink.h"
#include "cli/search/memory_device_list.h"
#include "devicelist/column_sort.h"
#include "devicelist/device_list.h"
#include "devicelist/sort_state.h"
#include "discovery/interface_table.h"
#include "discovery/search_settings.h"
#include "platform/ipv4_address.h"
#include "protocol/diagnostic_sink.h"
#include "text/messages.h"

namespace netlaro::cli {
namespace {

using platform::SocketStatus;

// The command line's side of a search: the list and status line in memory,
// progress on a terminal.
class TerminalSearchHost final : public discovery::SearchHost {
 public:
  TerminalSearchHost(discovery::SearchState& state, CliStreams& streams, text::UiLanguage language)
      : state_(state), streams_(streams), language_(language) {
    sortState_.fill(devicelist::SortDirection::NotYet);
  }

  void RefreshDeviceList() override {
    devicelist::RefreshDeviceList(state_.devices, list_, status_, language_, sortState_);
    ++refreshes_;
    if (streams_.errIsTerminal) {
      // The worker refreshes after each request it sends: ReadyToDiscovery
      // first, which the user did not ask for, then the GetNetworkInfo ones.
      const int requests = state_.settings.searchTimes;
      const int sent = std::clamp(refreshes_ - 1, 0, requests);
      streams_.err << "\r\x1b[K"
                   << Localized(
                          "Searching: {} of {} GetNetworkInfo requests sent, {} devices so far",
                          language_,
                          {std::to_string(sent), std::to_string(requests),
                           std::to_string(state_.devices.count)})
                   << std::flush;
    }
  }
  void DeviceTableCleared() override { list_.DeleteAllRows(); }
  // Nothing to enable or disable: the command line runs one search at a time.
  void SearchBegan() override {}
  void SearchEnded() override {}

  void ShowFinalStatus() {
    if (streams_.errIsTerminal) {
      streams_.err << "\r\x1b[K" << status_.Text() << (status_.Text().empty() ? "" : "\n")
                   << std::flush;
    }
  }

 private:
  discovery::SearchState& state_;
  CliStreams& streams_;
  text::UiLanguage language_;
  MemoryDeviceList list_;
  MemoryStatusLine status_;
  devicelist::SortState sortState_{};
  int refreshes_ = 0;
};

// Why port 80 could not be bound on an interface; the holders are asked only
// when the port is taken.
std::string BindFailureText(const discovery::LocalInterface& entry, CliPlatform& platform,
                            text::UiLanguage language) {
  switch (entry.setup.bind) {
    case SocketStatus::PermissionDenied:
      return Localized("binding port 80 needs root or CAP_NET_BIND_SERVICE", language);
    case SocketStatus::AddressInUse: {
      std::string name;
      for (const platform::InterfaceAddress& address :
           platform.diagnostics.ListInterfaceAddresses()) {
        if (address.ifIndex == entry.ifIndex) {
          name = address.name;
        }
      }
      return PortTakenText(platform.diagnostics.UdpPortHolders(80), name, entry.address, language);
    }
    default:
      return Localized("cannot bind port 80 on {}", language,
                       {platform::IPv4ToText(entry.address)});
  }
}

// Puts a flag over the value from tool.ini, held to the same bounds; a value
// outside them is noted, to be said once the search is sure to run.
void ApplyFlag(const std::optional<int>& flag, int low, int high, std::string_view name,
               int& setting, std::vector<std::string>& notes, text::UiLanguage language) {
  if (!flag) {
    return;
  }
  setting = std::clamp(*flag, low, high);
  if (setting != *flag) {
    notes.push_back(Localized("{} {} is outside {} to {}; using {}", language,
                              {name, std::to_string(*flag), std::to_string(low),
                               std::to_string(high), std::to_string(setting)}));
  }
}

}  // namespace

text::UiLanguage ChooseLanguage(const CliOptions& options, platform::UserLocale& locale) {
  return options.language ? *options.language : text::DetectUiLanguage(locale);
}

int RunSearch(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
              discovery::SearchState& state, text::UiLanguage language) {
  StreamSink verboseSink(streams.err);
  protocol::SilentSink silentSink;
  protocol::DiagnosticSink& diagnostics =
      options.verbose ? static_cast<protocol::DiagnosticSink&>(verboseSink) : silentSink;
  discovery::SearchPlatform searchPlatform{platform.sockets, platform.addresses, platform.arp,
                                           platform.clock, diagnostics};
  TerminalSearchHost host(state, streams, language);

  // As the window: tool.ini first; then the flags, within the same bounds.
  discovery::SearchSettings settings;
  discovery::ReadSearchSettings(settings, platform.settingsFile, platform.programFile);
  std::vector<std::string> outsideBounds;
  ApplyFlag(options.searchTimes, discovery::kMinSearchTimes, discovery::kMaxSearchTimes, kTimesFlag,
            settings.searchTimes, outsideBounds, language);
  ApplyFlag(options.searchInterval, discovery::kMinSearchInterval, discovery::kMaxSearchInterval,
            kIntervalFlag, settings.searchInterval, outsideBounds, language);

  if (discovery::StartSearch(state, settings, searchPlatform, host) ==
      discovery::StartOutcome::SocketCreationFailed) {
    Say(streams.err, text::GetMessageText(text::kMsgSocketCreationFailed, language) +
                         Localized(" (cannot create a UDP socket)", language));
    return kExitCannotSearch;
  }

  const int interfaces = state.interfaces.count;
  const auto entries = discovery::UsableInterfaces(state.interfaces);
  const auto unbound = std::count_if(entries.begin(), entries.end(), [](const auto& entry) {
    return entry.setup.bind != SocketStatus::Ok;
  });
  if (interfaces > 0 && unbound == interfaces) {
    // Nothing could be received: say why on each interface rather than run a
    // search that cannot find anything.
    for (const discovery::LocalInterface& entry : entries) {
      Say(streams.err, BindFailureText(entry, platform, language));
    }
    discovery::AbandonSearch(state, host);
    return kExitCannotSearch;
  }
  for (const discovery::LocalInterface& entry : entries) {
    if (entry.setup.bind != SocketStatus::Ok) {
      Say(streams.err, language, "warning: {}; replies to that address may be missed",
          {BindFailureText(entry, platform, language)});
    }
  }
  if (interfaces == 0) {
    // Not "no device": a script must be able to tell that nothing could be sent.
    Say(streams.err, language, "warning: no usable IPv4 interface; nothing will be sent");
    discovery::AbandonSearch(state, host);
    return kExitCannotSearch;
  }

  for (const std::string& note : outsideBounds) {
    Say(streams.err, note);
  }

  discovery::SearchWorker(state, searchPlatform, host);
  host.ShowFinalStatus();
  if (state.devices.count >= state.devices.Capacity()) {
    Say(streams.err, language,
        "warning: the device table is full at {} devices; devices that answered after that are "
        "not listed",
        {std::to_string(state.devices.Capacity())});
  }
  return state.cancelRequested ? kExitInterrupted : kExitSearchCompleted;
}

void SortAsAsked(const CliOptions& options, discovery::DeviceTable& devices) {
  if (options.sort) {
    // The direction before the click that sorts the way the option asks.
    devicelist::SortState sortState =
        devicelist::UniformSortState(devicelist::SortDirection::Unsorted);
    sortState[static_cast<std::size_t>(options.sort->column)] =
        options.sort->descending ? devicelist::SortDirection::Ascending
                                 : devicelist::SortDirection::Unsorted;
    devicelist::SortDeviceTable(devices, sortState, options.sort->column);
  }
}

int RunSearchCommand(const CliOptions& options, CliPlatform& platform, CliStreams& streams,
                     discovery::SearchState& state) {
  const text::UiLanguage language = ChooseLanguage(options, platform.locale);
  const int searched = RunSearch(options, platform, streams, state, language);
  if (searched == kExitCannotSearch) {
    return searched;
  }

  SortAsAsked(options, state.devices);

  const DeviceMarkList marks =
      MarkListedDevices(state, platform.diagnostics.ListInterfaceAddresses());
  switch (options.format) {
    case OutputFormat::Table:
      streams.out << FormatDeviceTableText(state.devices, language, marks);
      break;
    case OutputFormat::Csv:
      streams.out << FormatDeviceTableCsv(state.devices, marks);
      break;
    case OutputFormat::Json: {
      // Every device says where it was found, as on several sites.
      Json devices = Json::array();
      for (const Json& device : DeviceTableJson(state.devices, marks)) {
        devices.push_back(DeviceAtSite(device, "local"));
      }
      streams.out << JsonDocument(devices);
    } break;
  }
  streams.out.flush();
  streams.err << MarkAdviceLines(marks, language) << std::flush;
  // An interrupted search still shows what it found, but says it did not run to its end.
  if (searched == kExitInterrupted) {
    Say(streams.err, language, "interrupted: the list is incomplete");
  }
  return searched;
}

}  // namespace netlaro::cli
