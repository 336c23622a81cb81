#include "link_choice.h"

#include <gtest/gtest.h>

namespace netlaro::devsim {
namespace {

const std::vector<PresentInterface> kPresent = {
    {"lo", true, true, true, platform::Ipv4Address::FromOctets(127, 0, 0, 1), 8},
    {"lab-l0", false, true, true, platform::Ipv4Address::FromOctets(10, 77, 0, 2), 24},
    {"bare", false, true, false, {}, 0},
    {"down0", false, false, true, platform::Ipv4Address::FromOctets(10, 79, 0, 2), 24},
    {"lab-l1", false, true, true, platform::Ipv4Address::FromOctets(10, 78, 0, 2), 24},
};

std::vector<std::string> Names(const std::vector<LinkInfo>& links) {
  std::vector<std::string> names;
  for (const LinkInfo& link : links) {
    names.push_back(link.name);
  }
  return names;
}

TEST(DevsimLinkChoice, ByDefaultServesEveryUpNonLoopbackIpv4Interface) {
  std::vector<LinkInfo> links;
  std::string error;
  ASSERT_TRUE(ChooseLinks({}, kPresent, links, error)) << error;
  EXPECT_EQ((std::vector<std::string>{"lab-l0", "lab-l1"}), Names(links));
  EXPECT_EQ(platform::Ipv4Address::FromOctets(10, 78, 0, 2), links[1].address);
  EXPECT_EQ(24u, links[1].prefixLength);

  EXPECT_FALSE(ChooseLinks({}, {kPresent[0], kPresent[2]}, links, error));
  EXPECT_EQ("no interface other than loopback is up with an IPv4 address; name links with --links",
            error);
}

TEST(DevsimLinkChoice, ServesTheNamedLinksInTheirOrder) {
  std::vector<LinkInfo> links;
  std::string error;
  // Naming a link lifts the filters for loopback and for being up; the IPv4 address is still
  // required, as the case of bare shows.
  ASSERT_TRUE(ChooseLinks({"lab-l1", "down0", "lo"}, kPresent, links, error)) << error;
  EXPECT_EQ((std::vector<std::string>{"lab-l1", "down0", "lo"}), Names(links));

  const struct {
    std::vector<std::string> requested;
    const char* error;
  } cases[] = {
      {{"lab-l0", "nosuch"}, "no such link: nosuch"},
      {{"bare"}, "link bare has no IPv4 address"},
      {{"lab-l0", "lab-l0"}, "link lab-l0 is named twice"},
  };
  for (const auto& [requested, expected] : cases) {
    // Cleared so that anything left over from a failed choice would show. Two of the cases begin
    // with the valid lab-l0, which must not stay behind.
    links.clear();
    EXPECT_FALSE(ChooseLinks(requested, kPresent, links, error));
    EXPECT_EQ(expected, error);
    EXPECT_TRUE(links.empty());
  }
}

}  // namespace
}  // namespace netlaro::devsim
