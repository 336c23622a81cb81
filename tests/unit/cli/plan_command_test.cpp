#include "cli/plan_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/fake_cli_platform.h"
#include "protocol/byte_order.h"
#include "support/temp_path.h"

namespace netlaro::cli {
namespace {

using ::testing::HasSubstr;

std::string Reply(const std::string& mac, const std::string& ip) {
  return R"({"Function":"GetNetworkInfo","Result":"Success","Return":{"Model":"CX-100",)"
         R"("DeviceName":"CAM","MAC":")" +
         mac + R"(","DHCP":"Off","IP":")" + ip + R"(","SUBNET":"255.255.0.0","GATEWAY":""}})";
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class PlanCommandTest : public ::testing::Test, protected testing::FakeCliPlatform {
 protected:
  PlanCommandTest() {
    addresses.rows =
        std::vector<platform::AddressRow>{{2, protocol::Ipv4NetworkOrder(10, 77, 0, 1), 0}};
    sockets.preloaded = {{Reply("00-1B-2C-00-00-01", "192.168.0.10")}};
  }
  ~PlanCommandTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }

  int Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(),
                     {"plan", "--ips", "10.77.0.10-10.77.0.20", "--mask", "255.255.255.0"});
    const ParsedOptions parsed = ParseCliOptions(arguments);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    CliStreams streams{out, err, false, nullptr};
    return RunPlanCommand(*parsed.options, platform, streams, *state);
  }

  std::string directory = testing::UniqueTempPath("plan-output");
  std::unique_ptr<discovery::SearchState> state = std::make_unique<discovery::SearchState>();
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(PlanCommandTest, OutputIsCheckedBeforeTheSearchAndReplacedOnlyWithForce) {
  std::filesystem::create_directories(directory);
  const std::string existing = directory + "/rack.csv";
  std::ofstream(existing) << "keep me";
  struct Case {
    const char* why;
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {"an existing file", {"--output", existing}, "already exists; add --force to replace it"},
      {"a directory", {"--output", directory, "--force"}, "is a directory"},
      {"a folder that is not there",
       {"--output", directory + "/none/rack.csv"},
       "cannot write the plan to " + directory + "/none/rack.csv: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    err.str("");
    EXPECT_EQ(kExitWrongArguments, Run(c.arguments));
    EXPECT_THAT(err.str(), HasSubstr(c.error));
    EXPECT_THAT(err.str(), HasSubstr("nothing was searched"));
    EXPECT_TRUE(sockets.logs.empty());
  }
  EXPECT_EQ("keep me", FileText(existing));
  EXPECT_FALSE(std::filesystem::exists(directory + "/none"));

  EXPECT_EQ(kExitSearchCompleted, Run({"--output", existing, "--force"}));
  EXPECT_EQ("mac,name,ip,mask,gateway\r\n00:1B:2C:00:00:01,,10.77.0.10,255.255.255.0,\r\n",
            FileText(existing));
}

TEST_F(PlanCommandTest, ANewFileIsOnlyThereOnceThePlanIsWritten) {
  std::filesystem::create_directories(directory);
  const std::string path = directory + "/new.csv";
  sockets.preloaded = {{}};  // no device answers: no plan, no file
  EXPECT_EQ(kExitNoDeviceMatches, Run({"--output", path}));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace netlaro::cli
