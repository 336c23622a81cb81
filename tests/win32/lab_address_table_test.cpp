// The system's address table as IP Helper gives it inside the lab's pc namespace.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lab_environment.h"
#include "platform/address_table.h"
#include "platform/ipv4_address.h"
#include "platform/win32/ip_helper_address_table.h"

namespace netlaro::win32_tests {
namespace {

using platform::AddressRow;
using platform::Ipv4Address;

const AddressRow* RowOf(const std::vector<AddressRow>& rows, Ipv4Address address) {
  for (const AddressRow& row : rows) {
    if (row.address == address) {
      return &row;
    }
  }
  return nullptr;
}

TEST(LabAddressTableTest, ListsBothLabAddressesOnTwoInterfaces) {
  NETLARO_REQUIRE_LAB();
  platform::windows::IpHelperAddressTable table;
  const std::optional<std::vector<AddressRow>> rows = table.ReadAddressRows();
  ASSERT_TRUE(rows.has_value());

  const AddressRow* first = RowOf(*rows, Ipv4Address::FromOctets(10, 77, 0, 1));
  const AddressRow* second = RowOf(*rows, Ipv4Address::FromOctets(10, 78, 0, 1));
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  EXPECT_NE(first->ifIndex, second->ifIndex);
  // Usable rows: none of the disconnected, deleted or transient flags.
  constexpr std::uint16_t kUnusable =
      platform::kAddressDisconnected | platform::kAddressDeleted | platform::kAddressTransient;
  EXPECT_EQ(0, first->type & kUnusable);
  EXPECT_EQ(0, second->type & kUnusable);
}

}  // namespace
}  // namespace netlaro::win32_tests
