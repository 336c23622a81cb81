#include "shell/search_hint.h"

#include <cstddef>

#include "platform/ipv4_address.h"

namespace netlaro::shell {
namespace {

std::string AddressesText(const std::vector<platform::Ipv4Address>& addresses) {
  std::string text;
  for (const platform::Ipv4Address address : addresses) {
    if (!text.empty()) {
      text += ", ";
    }
    text += platform::IPv4ToText(address);
  }
  return text;
}

}  // namespace

SearchHintFacts FactsOfSearch(const discovery::SearchState& state) {
  SearchHintFacts facts;
  facts.interfaces = state.interfaces.count;
  facts.devicesListed = state.devices.count;
  bool anyHeard = false;
  for (int index = 0; index < state.interfaces.count; ++index) {
    // The same index addresses an interface's entry and its counters, so both arrays must keep the
    // same order.
    const auto at = static_cast<std::size_t>(index);
    if (state.interfaces.entries[at].setup.bind == platform::SocketStatus::AddressInUse) {
      facts.port80Taken = true;
    }
    const discovery::InterfaceCounts& counts = state.counts.perInterface[at];
    if (counts.datagramsReceived > 0) {
      anyHeard = true;
    } else if (counts.requestsSent > 0) {
      // An interface that neither sent nor heard anything is in neither group, as its silence
      // tells nothing.
      facts.silentInterfaces.push_back(state.interfaces.entries[at].address);
    }
  }
  // Silence is news only beside an interface that heard something; with no
  // device at all the hint says so as a whole.
  if (!anyHeard) {
    facts.silentInterfaces.clear();
  }
  return facts;
}

std::string SearchHint(const SearchHintFacts& facts, text::UiLanguage language) {
  const bool japanese = language == text::kJapanese;
  if (facts.interfaces == 0) {
    return japanese ? "IPv4 アドレスを持つネットワーク接続が見つかりません。"
                    : "No network connection with an IPv4 address was found.";
  }
  // Tested before the device count, so a taken port is reported even when other interfaces did
  // find devices.
  if (facts.port80Taken) {
    if (facts.port80Holder) {
      return japanese
                 ? "ポート 80 を " + *facts.port80Holder +
                       " が使用しています。終了してから検索してください。"
                 : "Port 80 is in use by " + *facts.port80Holder + "; close it and search again.";
    }
    return japanese ? "ポート 80 を別のプログラムが使用しています。終了してから検索してください。"
                    : "Port 80 is in use by another program; close it and search again.";
  }
  // A firewall that is on is mentioned only here; once a device is listed, it no longer affects
  // the hint.
  if (facts.devicesListed == 0) {
    if (facts.publicFirewallOn) {
      return japanese ? "応答がありません。ファイアウォールのパブリック プロファイルが応答を"
                        "遮断している可能性があります。"
                      : "No device answered; the firewall's Public profile may block the replies.";
    }
    return japanese ? "応答した機器がありません。ケーブルと機器の電源を確認してください。"
                    : "No device answered; check the cables and that the devices are on.";
  }
  // Devices are listed by this point, so the sentence names just the quiet interfaces, separated
  // by commas.
  if (!facts.silentInterfaces.empty()) {
    const std::string addresses = AddressesText(facts.silentInterfaces);
    return japanese ? addresses + " では応答がありませんでした。"
                    : "No device answered on " + addresses + ".";
  }
  return {};
}

}  // namespace netlaro::shell
