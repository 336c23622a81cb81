/*
 * Checks how address flags and link flags combine into the row type bits, where 0 means usable.
 */
#include "platform/posix/address_row_type.h"

#include <gtest/gtest.h>
#include <linux/if.h>
#include <linux/if_addr.h>

#include "platform/address_table.h"

namespace netlaro::platform::posix {
namespace {

TEST(AddressRowType, FlagsAddressesThatCannotCarryTraffic) {
  // Both IFF_UP and IFF_LOWER_UP are needed: the cases drop each in turn and expect
  // kAddressDisconnected. Address flags add kAddressTransient independently, so a deprecated
  // address on a link with no flags gets both bits.
  const unsigned connected = IFF_UP | IFF_RUNNING | IFF_LOWER_UP;
  const struct {
    const char* why;
    unsigned addressFlags;
    unsigned linkFlags;
    std::uint16_t expected;
  } cases[] = {
      {"usable", IFA_F_PERMANENT, connected, 0},
      {"interface down", IFA_F_PERMANENT, IFF_LOWER_UP, kAddressDisconnected},
      {"no carrier", IFA_F_PERMANENT, IFF_UP, kAddressDisconnected},
      {"tentative", IFA_F_TENTATIVE, connected, kAddressTransient},
      {"deprecated", IFA_F_DEPRECATED, connected, kAddressTransient},
      {"both", IFA_F_DEPRECATED, 0, kAddressDisconnected | kAddressTransient},
      {"secondary is usable", IFA_F_SECONDARY, connected, 0},
  };
  for (const auto& c : cases) {
    // Names the failing row, as all share one assertion.
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.expected, AddressRowType(c.addressFlags, c.linkFlags));
  }
}

}  // namespace
}  // namespace netlaro::platform::posix
