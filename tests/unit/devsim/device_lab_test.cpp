/*
 * Drives a simulated lab of devices by handing request datagrams to DeviceLab::Answer and reading
 * the datagrams it gives back. The fixture's links and devices go into MakeLab, and a set request
 * followed by a discovery request on the same lab shows whether the settings were taken. Later
 * tests add faulty datagrams, strangers invented by the lab and random requests, and check that
 * the good devices stay listable and that replies keep to the narrow grammar.
 */
#include "device_lab.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "narrow_reply.h"
#include "protocol/protocol_constants.h"

namespace netlaro::devsim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kGetNetworkInfo(protocol::kGetNetworkInfoRequest);
const std::string kReadyToDiscovery(protocol::kReadyToDiscoveryRequest);
constexpr std::size_t kL0 = 0;
constexpr std::size_t kL1 = 1;

// The values are given by position and are texts alike, so two swapped ones would still compile.
SimulatedDevice Device(std::string name, std::string mac, std::string ip, std::string link) {
  return {"CX-100",      std::move(name), std::move(mac), "On",           std::move(ip),
          "255.255.0.0", "10.77.255.254", "HDMI",         std::move(link)};
}

std::string SetRequest(std::string_view mac, std::string_view name = "NEWNAME",
                       std::string_view ip = "10.77.9.9") {
  // The texts go in unescaped, so a quote or backslash in an argument reaches the lab as it
  // stands; a test below relies on that for a name that must be refused.
  return std::string(R"({"Function":"SetNetworkInfo","Params":{"DeviceName":")") +
         std::string(name) + R"(","DHCP":"Off","IP":")" + std::string(ip) +
         R"(","SUBNET":"255.255.255.0","GATEWAY":"255.255.255.255","MAC":")" + std::string(mac) +
         R"("}})";
}

// The device names in the GetNetworkInfo replies among `datagrams`.
std::vector<std::string> NamesIn(const std::vector<std::string>& datagrams) {
  std::vector<std::string> names;
  for (const std::string& datagram : datagrams) {
    if (auto reply = ReadNarrowReply(datagram)) {
      // A readable reply without a name counts as "?", so it spoils the comparison rather than
      // passing unnoticed.
      names.push_back(reply->Member("DeviceName").value_or("?"));
    }
  }
  return names;
}

// A datagram that the program would list: within its receive buffer, the narrow
// grammar, a successful GetNetworkInfo with the required texts within its fields.
bool Listable(const std::string& datagram) {
  if (datagram.size() > protocol::kReceiveBufferSize) {
    return false;
  }
  const auto reply = ReadNarrowReply(datagram);
  if (!reply || reply->function != "GetNetworkInfo" || reply->result != "Success") {
    return false;
  }
  // A missing or empty MAC rules the datagram out, while a missing DeviceName counts as an empty
  // one and passes.
  const auto mac = reply->Member("MAC");
  return mac && !mac->empty() && mac->size() <= kLongestMac &&
         reply->Member("DeviceName").value_or("").size() <= kLongestDeviceName;
}

class DevsimDeviceLab : public ::testing::Test {
 protected:
  // Takes links_ and devices_ as they are at the call, so a test can add devices and then build a
  // second lab that knows them. Settings taken by one lab do not show in the next.
  DeviceLab MakeLab(LabBehaviour behaviour = {}) {
    return DeviceLab(links_, devices_, std::move(behaviour), 7);
  }

  // lab-l2 shares lab-l0's /16, as in a lab of more than two links.
  std::vector<LinkInfo> links_ = {{"lab-l0", platform::Ipv4Address::FromOctets(10, 77, 0, 2), 24},
                                  {"lab-l1", platform::Ipv4Address::FromOctets(10, 78, 0, 2), 24},
                                  {"lab-l2", platform::Ipv4Address::FromOctets(10, 77, 2, 2), 24}};
  std::vector<SimulatedDevice> devices_ = {
      Device("A", "00-1B-2C-00-00-01", "10.77.1.1", "lab-l0"),
      Device("B", "00:1b:2c:00:00:02", "10.77.1.2", "lab-l0"),
      Device("C", "00-1B-2C-00-00-01", "10.78.1.1", "lab-l1"),  // A's MAC on the other link
  };
};

TEST_F(DevsimDeviceLab, DiscoveryIsAnsweredByTheDevicesOfTheLinkOnly) {
  DeviceLab lab = MakeLab();
  EXPECT_THAT(NamesIn(lab.Answer(kL0, kGetNetworkInfo)), ElementsAre("A", "B"));
  EXPECT_THAT(NamesIn(lab.Answer(kL1, kGetNetworkInfo)), ElementsAre("C"));
  EXPECT_THAT(lab.Answer(2, kGetNetworkInfo), IsEmpty());  // a link without devices
  EXPECT_THAT(lab.Answer(3, kGetNetworkInfo), IsEmpty());  // no such link
  EXPECT_THAT(lab.Answer(kL0, "GetNetworkInfo"), IsEmpty());
  EXPECT_THAT(lab.Answer(kL0, R"({"Function":"GetNetworkInfo","Result":"Success"})"), IsEmpty());
}

TEST_F(DevsimDeviceLab, ReadyToDiscoveryIsAnsweredOnlyOnDemand) {
  EXPECT_THAT(MakeLab().Answer(kL0, kReadyToDiscovery), IsEmpty());
  DeviceLab answering = MakeLab({.answerReady = true, .faults = {}});
  const std::string ready = R"({"Function":"ReadyToDiscovery","Result":"Success"})";
  EXPECT_THAT(answering.Answer(kL0, kReadyToDiscovery), ElementsAre(ready, ready));
  EXPECT_THAT(answering.Answer(kL1, kReadyToDiscovery), ElementsAre(ready));
}

TEST_F(DevsimDeviceLab, SetNetworkInfoChangesOnlyTheDeviceWithThatExactMacOnThatLink) {
  const struct {
    const char* mac;
    std::size_t link;
    std::vector<std::string> namesAfter;  // of lab-l0 then lab-l1
  } cases[] = {
      {"00-1B-2C-00-00-01", kL0, {"NEWNAME", "B", "C"}},
      {"00-1B-2C-00-00-01", kL1, {"A", "B", "NEWNAME"}},
      {"00:1b:2c:00:00:02", kL0, {"A", "NEWNAME", "C"}},
      {"00-1b-2c-00-00-01", kL0, {"A", "B", "C"}},  // letter case counts
      {"00:1B:2C:00:00:01", kL0, {"A", "B", "C"}},  // so do separators
      {"00-1B-2C-00-00-0", kL0, {"A", "B", "C"}},   // no prefix match
      {"00:1b:2c:00:00:02", kL1, {"A", "B", "C"}},  // B is not on lab-l1
  };
  for (const auto& [mac, link, namesAfter] : cases) {
    SCOPED_TRACE(std::string(mac) + " on link " + std::to_string(link));
    // A new lab per row, so each starts from A, B and C again. The link decides along with the
    // MAC: the same text renames A on lab-l0 and C on lab-l1.
    DeviceLab lab = MakeLab();
    const auto answers = lab.Answer(link, SetRequest(mac));
    // A row that leaves the names as they were is one where no device matched, and then the lab
    // stays silent rather than answering Failure.
    const bool matched = namesAfter != std::vector<std::string>{"A", "B", "C"};
    if (matched) {
      EXPECT_THAT(answers, ElementsAre(R"({"Function":"SetNetworkInfo","Result":"Success"})"));
    } else {
      EXPECT_THAT(answers, IsEmpty());
    }
    std::vector<std::string> names = NamesIn(lab.Answer(kL0, kGetNetworkInfo));
    for (const std::string& name : NamesIn(lab.Answer(kL1, kGetNetworkInfo))) {
      names.push_back(name);
    }
    EXPECT_EQ(namesAfter, names);
  }
}

TEST_F(DevsimDeviceLab, TakenSettingsShowInTheNextDiscoveryReply) {
  DeviceLab lab = MakeLab();
  ASSERT_THAT(lab.Answer(kL0, SetRequest("00-1B-2C-00-00-01", "CAM9", "10.77.3.3")),
              testing::SizeIs(1));
  const auto reply = ReadNarrowReply(lab.Answer(kL0, kGetNetworkInfo).front());
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ("CAM9", reply->Member("DeviceName"));
  EXPECT_EQ("Off", reply->Member("DHCP"));
  EXPECT_EQ("10.77.3.3", reply->Member("IP"));
  EXPECT_EQ("255.255.255.0", reply->Member("SUBNET"));
  EXPECT_EQ("255.255.255.255", reply->Member("GATEWAY"));
  EXPECT_EQ("CX-100", reply->Member("Model"));           // kept
  EXPECT_EQ("00-1B-2C-00-00-01", reply->Member("MAC"));  // kept
}

TEST_F(DevsimDeviceLab, IllFormedSettingsAreRefusedWithFailureAndChangeNothing) {
  const std::string withoutGateway =
      R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"N","DHCP":"Off","IP":"10.77.3.3",)"
      R"("SUBNET":"255.255.0.0","MAC":"00-1B-2C-00-00-01"}})";
  // The MAC is A's in each request, so the refusal comes from the settings: a missing GATEWAY, a
  // backslash, a 32-character name and an address of three parts. Such a request gets an answer,
  // unlike one for an unknown MAC.
  const std::string cases[] = {
      withoutGateway,
      SetRequest("00-1B-2C-00-00-01", "back\\slash"),  // could not be sent back
      SetRequest("00-1B-2C-00-00-01", std::string(32, 'N')),
      SetRequest("00-1B-2C-00-00-01", "N", "10.77.3"),
  };
  for (const std::string& request : cases) {
    SCOPED_TRACE(request);
    DeviceLab lab = MakeLab();
    EXPECT_THAT(lab.Answer(kL0, request),
                ElementsAre(R"({"Function":"SetNetworkInfo","Result":"Failure"})"));
    EXPECT_THAT(NamesIn(lab.Answer(kL0, kGetNetworkInfo)), ElementsAre("A", "B"));
  }
}

// The request is one the default lab accepts, so the difference comes from setResult alone. The
// discovery afterwards is what tells kForgetful from a real success, since both give the same
// answer.
TEST_F(DevsimDeviceLab, SetResultFailureAndSilentChangeNothing) {
  DeviceLab failing = MakeLab({.setResult = SetResult::kFailure, .faults = {}});
  EXPECT_THAT(failing.Answer(kL0, SetRequest("00-1B-2C-00-00-01")),
              ElementsAre(R"({"Function":"SetNetworkInfo","Result":"Failure"})"));
  EXPECT_THAT(NamesIn(failing.Answer(kL0, kGetNetworkInfo)), ElementsAre("A", "B"));

  DeviceLab silent = MakeLab({.setResult = SetResult::kSilent, .faults = {}});
  EXPECT_THAT(silent.Answer(kL0, SetRequest("00-1B-2C-00-00-01")), IsEmpty());
  EXPECT_THAT(NamesIn(silent.Answer(kL0, kGetNetworkInfo)), ElementsAre("A", "B"));

  // Says it took the settings, and keeps its own: what a verifying apply must catch.
  DeviceLab forgetful = MakeLab({.setResult = SetResult::kForgetful, .faults = {}});
  EXPECT_THAT(forgetful.Answer(kL0, SetRequest("00-1B-2C-00-00-01")),
              ElementsAre(R"({"Function":"SetNetworkInfo","Result":"Success"})"));
  EXPECT_THAT(NamesIn(forgetful.Answer(kL0, kGetNetworkInfo)), ElementsAre("A", "B"));
}

TEST_F(DevsimDeviceLab, EveryFaultAddsOneBadDatagramAndOnlyGoodDevicesAreListable) {
  LabBehaviour behaviour;
  behaviour.faults.assign(kAllFaultKinds.begin(), kAllFaultKinds.end());
  behaviour.faults.push_back(FaultKind::kMalformed);  // named twice, sent once
  DeviceLab lab = MakeLab(behaviour);
  for (const std::size_t link : {kL0, kL1}) {
    SCOPED_TRACE(link);
    const auto answers = lab.Answer(link, kGetNetworkInfo);
    const std::size_t good = link == kL0 ? 2 : 1;
    // Good replies come twice, and there is one bad datagram fewer than there are kinds, as the
    // doubling is itself the work of a fault. For lab-l0 that makes 4 good ones plus the kinds
    // less one.
    ASSERT_EQ(2 * good + kAllFaultKinds.size() - 1, answers.size());
    std::multiset<std::string> listable;
    for (const std::string& datagram : answers) {
      if (Listable(datagram)) {
        listable.insert(ReadNarrowReply(datagram)->Member("MAC").value());
      }
    }
    std::multiset<std::string> expected;
    for (const SimulatedDevice& device : devices_) {
      if (device.link == links_[link].name) {
        // Braces with two strings insert both, so lab-l0 expects four MACs and lab-l1 two. The
        // multiset counts copies, where a set would let a lost duplicate pass.
        expected.insert({device.mac, device.mac});  // each good reply twice
      }
    }
    EXPECT_EQ(expected, listable);
  }
}

TEST_F(DevsimDeviceLab, StrangersHaveIdentitiesOfTheirOwn) {
  // A device already holding the first candidate identity pushes the stranger on.
  const DeviceLab plain = MakeLab();
  // D takes the MAC this stranger would use and E its address, so both halves of the identity are
  // already held when the second lab is built.
  const SimulatedDevice first = plain.Stranger(kL0, FaultKind::kWrongResult);
  devices_.push_back(Device("D", first.mac, "10.77.1.4", "lab-l0"));
  devices_.push_back(Device("E", "00-1B-2C-00-00-05", first.ip, "lab-l0"));
  const DeviceLab lab = MakeLab();

  std::set<std::string> ips;
  std::set<std::string> macs;
  for (const SimulatedDevice& device : devices_) {
    ips.insert(device.ip);
    macs.insert(device.mac);
  }
  for (std::size_t link = 0; link < lab.Links().size(); ++link) {
    for (const FaultKind kind : kAllFaultKinds) {
      const SimulatedDevice stranger = lab.Stranger(link, kind);
      EXPECT_EQ(std::nullopt, DeviceTextProblem(stranger));
      // insert gives false for a value already held, so one set checks a stranger against the
      // devices and against the strangers before it, on other links too.
      EXPECT_TRUE(ips.insert(stranger.ip).second) << stranger.ip;
      EXPECT_TRUE(macs.insert(stranger.mac).second) << stranger.mac;
    }
  }
}

TEST_F(DevsimDeviceLab, AnswersToHostileRequestsAreAlwaysWellFormed) {
  // Mangled requests, and settings of random bytes for a device's real MAC:
  // whatever a device takes, its replies stay narrow.
  DeviceLab lab = MakeLab({.answerReady = true, .faults = {}});
  const std::string seeds[] = {kGetNetworkInfo, kReadyToDiscovery, SetRequest("00-1B-2C-00-00-01"),
                               SetRequest("00:1b:2c:00:00:02")};
  // The NUL is added as a char because inside the literal it would end the text. The literal is
  // split after \xFF because a hex escape also takes in the hex digits that follow it, here 0aA.
  const std::string alphabet = std::string("{}\":,\\ \t\n") + '\0' + "\x7F\xFF" + "0aA.-9";
  std::mt19937_64 random(11);
  const auto randomText = [&](std::size_t longest) {
    std::string text(random() % (longest + 1), ' ');
    for (char& c : text) {
      c = alphabet[random() % alphabet.size()];
    }
    return text;
  };
  const auto mangled = [&] {
    std::string request = seeds[random() % std::size(seeds)];
    // Makes up to three edits. An empty request ends the loop, as a remainder by its size would
    // divide by zero.
    for (int edit = static_cast<int>(random() % 4); edit > 0 && !request.empty(); --edit) {
      const std::size_t at = random() % request.size();
      switch (random() % 3) {
        case 0:
          request[at] = alphabet[random() % alphabet.size()];
          break;
        case 1:
          request.erase(at, 1 + random() % 8);
          break;
        default:
          request.insert(at, randomText(8));
      }
    }
    return request;
  };
  const auto randomSettings = [&] {
    const auto either = [&](std::string good) { return random() % 2 == 0 ? good : randomText(20); };
    // Names run up to 40 characters, past what a device takes, and a field drawn by either is
    // plain about half the time, so that some requests are accepted. The MAC belongs to both A and
    // C, so there is a device to match on either link.
    return std::string(R"({"Function":"SetNetworkInfo","Params":{"DeviceName":")") +
           randomText(40) + R"(","DHCP":")" + either("Off") + R"(","IP":")" + either("10.77.4.4") +
           R"(","SUBNET":")" + either("255.255.0.0") + R"(","GATEWAY":")" + either("") +
           R"(","MAC":"00-1B-2C-00-00-01"}})";
  };

  std::size_t replies = 0;
  std::size_t settingsTaken = 0;
  for (int round = 0; round < 6000; ++round) {
    const std::size_t link = random() % 2;
    const std::string request = round % 2 == 0 ? mangled() : randomSettings();
    // The discovery after each request shows what the devices now send, so a setting that spoils a
    // reply is caught in the same round. One lab lives through the whole loop, so settings pile
    // up.
    for (const std::string& datagram : {request, kGetNetworkInfo}) {
      for (const std::string& answer : lab.Answer(link, datagram)) {
        ++replies;
        const auto reply = ReadNarrowReply(answer);
        ASSERT_TRUE(reply.has_value()) << request << "\n" << answer;
        if (reply->function == "SetNetworkInfo" && reply->result == "Success") {
          ++settingsTaken;
        }
      }
    }
  }
  // Guards against a loop that checks next to nothing. The discovery alone gives 2 replies on
  // lab-l0 and 1 on lab-l1, so 6000 rounds pass this bound as soon as one draws lab-l0.
  EXPECT_GT(replies, 6000u);
  EXPECT_GT(settingsTaken, 100u);  // some hostile settings were plain enough to take
  for (const SimulatedDevice& device : lab.Devices()) {
    EXPECT_EQ(std::nullopt, DeviceTextProblem(device)) << device.mac;
  }
}

TEST_F(DevsimDeviceLab, RefusesDevicesItCouldNotServe) {
  devices_.push_back(Device("X", "00-1B-2C-00-00-09", "10.79.1.1", "lab-l9"));
  EXPECT_THROW(MakeLab(), std::invalid_argument);
  // Replaces the device on the unknown link. This one has a known link, so the quote in its name
  // is what must be refused.
  devices_.back() = Device("X\"", "00-1B-2C-00-00-09", "10.77.1.9", "lab-l0");
  EXPECT_THROW(MakeLab(), std::invalid_argument);
}

}  // namespace
}  // namespace netlaro::devsim
