#include "platform/posix/proc_network_diagnostics.h"

#include <gtest/gtest.h>

namespace netlaro::platform::posix {
namespace {

// The shape of /proc/net/snmp and /proc/net/netstat: a line of names, then a
// line of values, per section; sections may share a prefix ("Udp" and "UdpLite").
constexpr std::string_view kSnmp =
    "Ip: Forwarding DefaultTTL\n"
    "Ip: 2 64\n"
    "Udp: InDatagrams NoPorts InErrors OutDatagrams RcvbufErrors SndbufErrors\n"
    "Udp: 120 3 0 118 17 0\n"
    "UdpLite: InDatagrams NoPorts InErrors OutDatagrams RcvbufErrors SndbufErrors\n"
    "UdpLite: 0 0 0 0 99 0\n";

TEST(ProcCounterTest, ReadsTheNamedCounterOfItsSectionOnly) {
  EXPECT_EQ(17u, FindProcCounter(kSnmp, "Udp", "RcvbufErrors"));
  EXPECT_EQ(99u, FindProcCounter(kSnmp, "UdpLite", "RcvbufErrors"));
  EXPECT_EQ(64u, FindProcCounter(kSnmp, "Ip", "DefaultTTL"));
}

TEST(ProcCounterTest, AnswersNothingWhereTheTextDoesNotSay) {
  EXPECT_EQ(std::nullopt, FindProcCounter(kSnmp, "Udp", "NoSuchCounter"));
  EXPECT_EQ(std::nullopt, FindProcCounter(kSnmp, "TcpExt", "IPReversePathFilter"));
  EXPECT_EQ(std::nullopt, FindProcCounter("Udp: A B\nUdp: 1\n", "Udp", "B"));
  EXPECT_EQ(std::nullopt, FindProcCounter("Udp: A\nUdp: x\n", "Udp", "A"));
  EXPECT_EQ(std::nullopt, FindProcCounter("Udp: A\n", "Udp", "A"));
  EXPECT_EQ(std::nullopt, FindProcCounter("", "Udp", "A"));
}

}  // namespace
}  // namespace netlaro::platform::posix
