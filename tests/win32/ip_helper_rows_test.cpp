// How the address table is asked for and read, and the row of a static ARP
// entry, with a stand-in for GetIpAddrTable.

#include "platform/win32/ip_helper_rows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "platform/ipv4_address.h"

namespace netlaro::win32_tests {
namespace {

using platform::AddressRow;
using platform::Ipv4Address;
using platform::windows::ReadAddressRows;
using ::testing::ElementsAre;
using ::testing::FieldsAre;

MIB_IPADDRROW Row(DWORD ifIndex, Ipv4Address address, unsigned short type) {
  MIB_IPADDRROW row{};
  row.dwIndex = ifIndex;
  row.dwAddr = address.NetworkOrder();
  row.wType = type;
  return row;
}

// Answers like GetIpAddrTable from its rows, and notes how it was called.
struct FakeGetIpAddrTable {
  struct Call {
    // Notes whether a buffer was passed rather than its pointer, which may dangle by the time the
    // test looks.
    bool withBuffer;
    ULONG size;
    BOOL sorted;
  };
  std::vector<MIB_IPADDRROW> rows;
  // For a query without a buffer this error is the good answer: it means that the size was filled
  // in.
  DWORD sizeAnswer = ERROR_INSUFFICIENT_BUFFER;
  DWORD tableAnswer = NO_ERROR;
  std::optional<DWORD> claimedRowCount;  // a count other than the rows written
  std::vector<Call> calls;

  ULONG TableSize() const {
    // Counts from the offset of the rows, because MIB_IPADDRTABLE already declares one row and its
    // sizeof would add one too many. Two rows of 24 bytes after the 4-byte count make 52.
    return static_cast<ULONG>(offsetof(MIB_IPADDRTABLE, table) +
                              rows.size() * sizeof(MIB_IPADDRROW));
  }

  DWORD operator()(PMIB_IPADDRTABLE table, PULONG size, BOOL sorted) {
    // Has to come before *size is overwritten below, so that the call shows the size the caller
    // passed in.
    calls.push_back(Call{table != nullptr, *size, sorted});
    if (table == nullptr) {
      *size = TableSize();
      return sizeAnswer;
    }
    // Returns before anything is written, so the copy below cannot run past a short buffer.
    if (*size < TableSize()) {
      return ERROR_INSUFFICIENT_BUFFER;
    }
    table->dwNumEntries = claimedRowCount.value_or(static_cast<DWORD>(rows.size()));
    std::memcpy(table->table, rows.data(), rows.size() * sizeof(MIB_IPADDRROW));
    // The rows are already written even when this is an error, so a reader that ignored the answer
    // would return them and fail the test.
    return tableAnswer;
  }
};

// FieldsAre matches by position, so the arguments must follow the order of the fields in Call.
auto CallWas(bool withBuffer, ULONG size, BOOL sorted) {
  return FieldsAre(withBuffer, size, sorted);
}

const Ipv4Address kFirst = Ipv4Address::FromOctets(10, 77, 0, 1);
const Ipv4Address kSecond = Ipv4Address::FromOctets(10, 78, 0, 1);

TEST(ReadAddressRowsTest, AsksForTheSizeThenTheUnsortedTableAndKeepsTheSystemsOrder) {
  FakeGetIpAddrTable fake;
  fake.rows = {Row(7, kSecond, 0x0001), Row(3, kFirst, 0x0008)};
  // std::ref makes the calls land in this object; a copy of the fake would keep its own list and
  // leave this one empty.
  const auto rows = ReadAddressRows(std::ref(fake));

  ASSERT_TRUE(rows.has_value());
  EXPECT_THAT(*rows, ElementsAre(FieldsAre(7u, kSecond, 0x0001), FieldsAre(3u, kFirst, 0x0008)));
  EXPECT_THAT(fake.calls,
              ElementsAre(CallWas(false, 0, FALSE), CallWas(true, fake.TableSize(), FALSE)));
}

TEST(ReadAddressRowsTest, GivesNothingWhenEitherQueryFails) {
  struct Case {
    const char* what;
    DWORD sizeAnswer;
    DWORD tableAnswer;
    std::size_t expectedCalls;
  };
  // One call means that the reader stopped after the size query, two that it also asked for the
  // table. Success without a buffer counts as a failure, and a table that grew is not asked for
  // again.
  const Case cases[] = {
      {"size query answers success", NO_ERROR, NO_ERROR, 1},
      {"size query not supported", ERROR_NOT_SUPPORTED, NO_ERROR, 1},
      {"table query not supported", ERROR_INSUFFICIENT_BUFFER, ERROR_NOT_SUPPORTED, 2},
      {"table grew in between", ERROR_INSUFFICIENT_BUFFER, ERROR_INSUFFICIENT_BUFFER, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeGetIpAddrTable fake;
    fake.rows = {Row(3, kFirst, 0x0001)};
    fake.sizeAnswer = c.sizeAnswer;
    fake.tableAnswer = c.tableAnswer;
    EXPECT_EQ(std::nullopt, ReadAddressRows(std::ref(fake)));
    EXPECT_EQ(c.expectedCalls, fake.calls.size());
  }
}

TEST(ReadAddressRowsTest, ReadsNoRowBeyondTheBufferWhateverCountIsClaimed) {
  FakeGetIpAddrTable fake;
  fake.rows = {Row(3, kFirst, 0x0001), Row(4, kSecond, 0x0001)};
  // The buffer is sized for two rows, so the reader must stop at 2 although the count says 1000.
  fake.claimedRowCount = 1000;
  const auto rows = ReadAddressRows(std::ref(fake));
  ASSERT_TRUE(rows.has_value());
  EXPECT_THAT(*rows, ElementsAre(FieldsAre(3u, kFirst, 0x0001), FieldsAre(4u, kSecond, 0x0001)));
}

TEST(StaticArpRowTest, HoldsTheInterfaceAddressAndSixMacBytesAsAStaticEntry) {
  const MIB_IPNETROW row = platform::windows::StaticArpRow(
      12, Ipv4Address::FromOctets(10, 77, 0, 20), {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC});
  EXPECT_EQ(12u, row.dwIndex);
  EXPECT_EQ(6u, row.dwPhysAddrLen);
  EXPECT_THAT(row.bPhysAddr, ElementsAre(0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC, 0x00, 0x00));
  EXPECT_EQ(Ipv4Address::FromOctets(10, 77, 0, 20), Ipv4Address::FromNetworkOrder(row.dwAddr));
  EXPECT_EQ(4u, row.dwType);  // MIB_IPNET_TYPE_STATIC
}

}  // namespace
}  // namespace netlaro::win32_tests
