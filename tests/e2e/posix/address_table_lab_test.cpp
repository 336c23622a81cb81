// NetlinkAddressTable against the kernel's own view in the lab's pc namespace.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lab.h"
#include "platform/address_table.h"
#include "platform/posix/netlink_address_table.h"

namespace netlaro::e2e {
namespace {

using platform::AddressRow;

// Rows as texts "ifIndex address type", which compare and print plainly.
std::vector<std::string> Described(const std::vector<AddressRow>& rows) {
  std::vector<std::string> texts;
  for (const AddressRow& row : rows) {
    texts.push_back(std::to_string(row.ifIndex) + " " + AddressText(row.address) + " " +
                    std::to_string(row.type));
  }
  return texts;
}

// The IPv4 addresses as `ip` lists them (it keeps the kernel's order), with
// no flags.
std::vector<AddressRow> RowsListedByIp() {
  std::istringstream lines(CommandOutput("ip -o -4 addr show"));
  std::vector<AddressRow> rows;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string index;
    std::string device;
    std::string family;
    std::string prefix;
    fields >> index >> device >> family >> prefix;
    in_addr address{};
    if (family != "inet" ||
        inet_pton(AF_INET, prefix.substr(0, prefix.find('/')).c_str(), &address) != 1) {
      continue;
    }
    rows.push_back(AddressRow{static_cast<std::uint32_t>(std::stoul(index)),
                              platform::Ipv4Address::FromNetworkOrder(address.s_addr), 0});
  }
  return rows;
}

const AddressRow* RowOf(const std::vector<AddressRow>& rows, platform::Ipv4Address address) {
  const auto found = std::find_if(rows.begin(), rows.end(),
                                  [&](const AddressRow& row) { return row.address == address; });
  return found == rows.end() ? nullptr : &*found;
}

// The flags of the row of an address, or nothing when no row has it.
std::optional<std::uint16_t> TypeOf(const std::vector<AddressRow>& rows,
                                    platform::Ipv4Address address) {
  const AddressRow* row = RowOf(rows, address);
  return row != nullptr ? std::optional<std::uint16_t>(row->type) : std::nullopt;
}

// Runs the undo command when it goes out of scope, so that a failed check
// leaves the lab as the next test expects it.
class Undo {
 public:
  // Create it only after the command it reverses has succeeded. It cannot be copied, so the undo
  // command runs once.
  explicit Undo(std::string command) : command_(std::move(command)) {}
  Undo(const Undo&) = delete;
  Undo& operator=(const Undo&) = delete;
  // EXPECT, because the ASSERT macros return from the function and cannot be used in a destructor.
  ~Undo() { EXPECT_TRUE(RunCommand(command_)) << command_; }

 private:
  std::string command_;
};

class NetlinkAddressTableLab : public ::testing::Test {
 protected:
  std::vector<AddressRow> ReadRows() {
    // A failed read is reported here and goes on as an empty list, since ASSERT needs a function
    // returning void.
    std::optional<std::vector<AddressRow>> rows = table_.ReadAddressRows();
    EXPECT_TRUE(rows) << "the address table could not be read";
    return rows.value_or(std::vector<AddressRow>{});
  }

  // Without a lab name in the environment value() throws, so the test fails before its body runs.
  Lab lab_ = Lab::FromEnvironment().value();
  platform::posix::NetlinkAddressTable table_;
};

TEST_F(NetlinkAddressTableLab, ListsEveryAddressInTheKernelsOrderWithItsInterface) {
  const std::vector<AddressRow> rows = ReadRows();
  // The expected rows carry type 0, so this one comparison checks order, interface index, address
  // and the absence of flags together.
  EXPECT_EQ(Described(RowsListedByIp()), Described(rows));
  for (const std::size_t link : kLinks) {
    SCOPED_TRACE(link);
    const AddressRow* row = RowOf(rows, kPcAddress[link]);
    ASSERT_NE(nullptr, row);
    // Looks the index up by device name, a second source beside the listing of ip.
    EXPECT_EQ(if_nametoindex(lab_.PcDevice(link).c_str()), row->ifIndex);
    EXPECT_EQ(0, row->type);
  }
}

// Each case breaks link 1 from a different side and checks that its address changes state while
// that of link 0 does not.
TEST_F(NetlinkAddressTableLab, InterfaceDownOrWithoutCarrierMakesItsAddressDisconnected) {
  const struct {
    const char* why;
    std::string down;
    std::string up;
  } cases[] = {
      {"pc side down", "ip link set " + lab_.PcDevice(1) + " down",
       "ip link set " + lab_.PcDevice(1) + " up"},
      {"lab side down, so no carrier",
       "ip -n " + lab_.LabNamespace() + " link set " + lab_.LabDevice(1) + " down",
       "ip -n " + lab_.LabNamespace() + " link set " + lab_.LabDevice(1) + " up"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    {
      ASSERT_TRUE(RunCommand(c.down)) << c.down;
      // Brings the link up again at the end of this block, before the check below reads the table
      // anew.
      const Undo up(c.up);
      const std::vector<AddressRow> rows = ReadRows();
      EXPECT_EQ(std::optional<std::uint16_t>(platform::kAddressDisconnected),
                TypeOf(rows, kPcAddress[1]));
      EXPECT_EQ(std::optional<std::uint16_t>(0), TypeOf(rows, kPcAddress[0]));
    }
    EXPECT_EQ(std::optional<std::uint16_t>(0), TypeOf(ReadRows(), kPcAddress[1]))
        << "connected again once the link is back up";
  }
}

TEST_F(NetlinkAddressTableLab, DeprecatedAddressIsTransient) {
  const std::string device = lab_.PcDevice(0);
  ASSERT_TRUE(RunCommand("ip addr add 10.77.0.9/24 dev " + device + " preferred_lft 0"));
  const Undo remove("ip addr del 10.77.0.9/24 dev " + device);
  EXPECT_EQ(std::optional<std::uint16_t>(platform::kAddressTransient),
            TypeOf(ReadRows(), platform::Ipv4Address::FromOctets(10, 77, 0, 9)));
}

}  // namespace
}  // namespace netlaro::e2e
