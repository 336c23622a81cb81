#include "shell/search_hint.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ipv4_address.h"

namespace netlaro::shell {
namespace {

constexpr platform::Ipv4Address kFirst =
    platform::Ipv4Address::FromHostOrder(0x0A4D0001);  // 10.77.0.1
constexpr platform::Ipv4Address kSecond =
    platform::Ipv4Address::FromHostOrder(0x0A4E0001);  // 10.78.0.1

TEST(SearchHintTest, TheMostUsefulHintOfTheFacts) {
  struct Case {
    const char* what;
    SearchHintFacts facts;
    std::string english;
  };
  // A taken port 80 is reported even with two devices listed, and the Public profile replaces the
  // general advice when nothing answered.
  const Case cases[] = {
      {"all is well", {.interfaces = 2, .devicesListed = 3}, ""},
      {"no interface", {.interfaces = 0}, "No network connection with an IPv4 address was found."},
      {"port 80 taken, by a named program",
       {.interfaces = 1, .port80Taken = true, .port80Holder = "httpd.exe"},
       "Port 80 is in use by httpd.exe; close it and search again."},
      {"port 80 taken, the system names nobody",
       {.interfaces = 1, .devicesListed = 2, .port80Taken = true},
       "Port 80 is in use by another program; close it and search again."},
      {"no reply, the Public profile on",
       {.interfaces = 1, .publicFirewallOn = true},
       "No device answered; the firewall's Public profile may block the replies."},
      {"no reply",
       {.interfaces = 2},
       "No device answered; check the cables and that the devices are on."},
      {"one interface silent while another heard",
       {.interfaces = 2, .devicesListed = 1, .silentInterfaces = {kSecond}},
       "No device answered on 10.78.0.1."},
      {"two silent",
       {.interfaces = 3, .devicesListed = 1, .silentInterfaces = {kFirst, kSecond}},
       "No device answered on 10.77.0.1, 10.78.0.1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.english, SearchHint(c.facts, text::kEnglish));
    // Japanese says as much, or nothing where English says nothing.
    EXPECT_EQ(c.english.empty(), SearchHint(c.facts, text::kJapanese).empty());
  }
  // Index 2 is the httpd.exe row; a row inserted above it would shift this.
  EXPECT_EQ("ポート 80 を httpd.exe が使用しています。終了してから検索してください。",
            SearchHint(cases[2].facts, text::kJapanese));
}

TEST(SearchHintTest, FactsComeFromTheSearchsOwnRecords) {
  discovery::SearchState state;
  state.interfaces.count = 3;
  state.interfaces.entries[0].address = kFirst;
  state.interfaces.entries[1].address = kSecond;
  state.interfaces.entries[2].setup.bind = platform::SocketStatus::AddressInUse;
  state.counts.perInterface[0] = {.requestsSent = 3, .datagramsReceived = 2};
  state.counts.perInterface[1] = {.requestsSent = 3};
  SearchHintFacts facts = FactsOfSearch(state);
  EXPECT_EQ(3, facts.interfaces);
  EXPECT_TRUE(facts.port80Taken);
  EXPECT_EQ(std::vector<platform::Ipv4Address>{kSecond}, facts.silentInterfaces);

  // With nothing heard anywhere, silence is the whole answer, not a list.
  state.counts.perInterface[0].datagramsReceived = 0;
  facts = FactsOfSearch(state);
  EXPECT_TRUE(facts.silentInterfaces.empty());
}

}  // namespace
}  // namespace netlaro::shell
