#include "cli/set_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "fakes/fake_cli_platform.h"
#include "protocol/byte_order.h"

namespace netlaro::cli {
namespace {

using ::testing::HasSubstr;

std::string Reply(const std::string& mac, const std::string& ip,
                  const std::string& model = "CX-100") {
  return R"({"Function":"GetNetworkInfo","Result":"Success","Return":{"Model":")" + model +
         R"(","DeviceName":"CAM","MAC":")" + mac + R"(","DHCP":"On","IP":")" + ip +
         R"(","SUBNET":"255.255.0.0","GATEWAY":"10.77.0.254"}})";
}

std::string SetAnswer(const std::string& result) {
  return R"({"Function":"SetNetworkInfo","Result":")" + result + R"(","Return":{}})";
}

// Two interfaces: the search opens sockets 0 and 1, the exchange socket 2 on the first.
class SetCommandTest : public ::testing::Test, protected testing::FakeCliPlatform {
 protected:
  SetCommandTest() {
    addresses.rows =
        std::vector<platform::AddressRow>{{2, protocol::Ipv4NetworkOrder(10, 77, 0, 1), 0},
                                          {3, protocol::Ipv4NetworkOrder(10, 78, 0, 1), 0}};
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.1.9")},
                         {Reply("00-1B-2C-00-00-02", "10.77.1.10")},
                         {SetAnswer("Success")}};
  }

  int Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "set");
    const ParsedOptions parsed = ParseCliOptions(arguments);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    CliStreams streams{out, err, false, terminal ? &answers : nullptr};
    return RunSetCommand(*parsed.options, platform, streams, *state, pastSearch);
  }

  // The request the exchange sent, or empty.
  std::string SentRequest() const {
    return sockets.logs.size() > 2 && !sockets.logs[2]->sent.empty()
               ? sockets.logs[2]->sent[0].bytes
               : std::string();
  }

  std::unique_ptr<discovery::SearchState> state = std::make_unique<discovery::SearchState>();
  std::atomic<bool> pastSearch{false};
  bool terminal = false;
  std::istringstream answers;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(SetCommandTest, ChangesTheDeviceWithThatMac) {
  EXPECT_EQ(0, Run({"--mac", "00:1b:2c:00:00:02", "--ip", "10.77.1.50", "--mask", "255.255.0.0",
                    "--yes"}));
  EXPECT_EQ(R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"CAM","DHCP":"Off",)"
            R"("IP":"10.77.1.50","SUBNET":"255.255.0.0","GATEWAY":"255.255.255.255",)"
            R"("MAC":"00-1B-2C-00-00-02"}})",
            SentRequest());
  EXPECT_EQ(
      "Setup of the selected device is changed.\n\n"
      "\tDevice Name: CAM\n\tDHCP: Off\n\tIP Address: 10.77.1.50\n"
      "\tSubnet Mask: 255.255.0.0\n\tDefault Gateway: \n"
      "Successfully Completed.\n",
      out.str());
  // The device's old address is pinned on both interfaces.
  const auto pinned = std::count_if(arp.operations.begin(), arp.operations.end(), [](auto& op) {
    return op == testing::FakeArpTable::AddStatic(op.ifIndex,
                                                  protocol::Ipv4NetworkOrder(10, 77, 1, 10),
                                                  {0x00, 0x1B, 0x2C, 0x00, 0x00, 0x02});
  });
  EXPECT_EQ(2, pinned);
  EXPECT_TRUE(pastSearch.load());
}

TEST_F(SetCommandTest, OutcomesAndTheirExitCodes) {
  struct Case {
    const char* why;
    std::vector<std::string> arguments;
    std::string setAnswer;  // empty: the device stays silent
    int exitCode;
    std::string_view said;
    bool sent;
  };
  const Case cases[] = {
      {"no such device",
       {"--mac", "00:1B:2C:00:00:09", "--ip", "10.77.1.50", "--mask", "255.255.0.0"},
       "Success",
       3,
       "no device with MAC 00:1B:2C:00:00:09",
       false},
      {"validation, in the chosen language",
       {"--mac", "00:1B:2C:00:00:01", "--ip", "10.77.0.0", "--mask", "255.255.0.0", "--lang", "ja"},
       "Success",
       2,
       "IPアドレス / サブネットマスクが不正です。",
       false},
      {"a name that would break the request",
       {"--mac", "00:1B:2C:00:00:01", "--name", "a\"b", "--ip", "10.77.1.50", "--mask",
        "255.255.0.0"},
       "Success",
       2,
       "Device Name is wrong.",
       false},
      {"an empty name",
       {"--mac", "00:1B:2C:00:00:01", "--name", "", "--ip", "10.77.1.50", "--mask", "255.255.0.0"},
       "Success",
       2,
       "Device Name is wrong.",
       false},
      {"no answer",
       {"--mac", "00:1B:2C:00:00:01", "--ip", "10.77.1.50", "--mask", "255.255.0.0"},
       "",
       1,
       "Failed in the Setting.",
       true},
      {"a failure answer",
       {"--mac", "00:1B:2C:00:00:01", "--ip", "10.77.1.50", "--mask", "255.255.0.0"},
       "Failure",
       1,
       "Failed in the Setting.",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    sockets = {};
    sockets.clock = &clock;
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "10.77.1.9")}, {}, {}};
    if (!c.setAnswer.empty()) {
      sockets.preloaded[2].push_back(SetAnswer(c.setAnswer));
    }
    state = std::make_unique<discovery::SearchState>();
    err.str("");
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--yes");
    EXPECT_EQ(c.exitCode, Run(arguments));
    EXPECT_THAT(err.str(), HasSubstr(std::string(c.said)));
    EXPECT_EQ(c.sent, !SentRequest().empty());
  }
}

TEST_F(SetCommandTest, TheLockedModelKeepsItsName) {
  sockets.preloaded[0] = {Reply("00-1B-2C-00-00-01", "10.77.1.9", "zd-kr270")};
  EXPECT_EQ(2, Run({"--mac", "00:1B:2C:00:00:01", "--name", "Door", "--ip", "10.77.1.50", "--mask",
                    "255.255.0.0", "--yes"}));
  EXPECT_THAT(err.str(), HasSubstr("cannot be changed"));
  EXPECT_EQ("", SentRequest());

  // Its own name, given or left out, is sent unchanged.
  state = std::make_unique<discovery::SearchState>();
  sockets.logs.clear();
  sockets.preloaded[2] = {SetAnswer("Success")};
  EXPECT_EQ(0, Run({"--mac", "00:1B:2C:00:00:01", "--name", "CAM", "--ip", "10.77.1.50", "--mask",
                    "255.255.0.0", "--yes"}));
  EXPECT_THAT(SentRequest(), HasSubstr(R"("DeviceName":"CAM")"));
}

TEST_F(SetCommandTest, AsksOnATerminalAndRefusesWithoutOne) {
  const std::vector<std::string> arguments = {"--mac",  "00:1B:2C:00:00:01", "--ip", "10.77.1.50",
                                              "--mask", "255.255.0.0"};
  // No terminal and no --yes: refused before anything is sent, the search included.
  EXPECT_EQ(2, Run(arguments));
  EXPECT_THAT(err.str(), HasSubstr("--yes"));
  EXPECT_TRUE(sockets.logs.empty());

  terminal = true;
  answers.str("n\n");
  EXPECT_EQ(2, Run(arguments));
  EXPECT_THAT(err.str(), HasSubstr("[y/N]"));
  EXPECT_EQ("", SentRequest());

  state = std::make_unique<discovery::SearchState>();
  sockets.logs.clear();
  answers.clear();
  answers.str("Y\n");
  EXPECT_EQ(0, Run(arguments));
  EXPECT_NE("", SentRequest());
}

}  // namespace
}  // namespace netlaro::cli
