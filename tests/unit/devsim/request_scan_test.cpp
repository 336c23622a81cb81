#include "request_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "protocol/protocol_constants.h"

namespace netlaro::devsim {
namespace {

TEST(DevsimRequestScan, RecognisesTheRequestsByTheirFunction) {
  const struct {
    std::string datagram;
    RequestKind kind;
  } cases[] = {
      // The program's own texts.
      {std::string(protocol::kGetNetworkInfoRequest), RequestKind::kGetNetworkInfo},
      {std::string(protocol::kReadyToDiscoveryRequest), RequestKind::kReadyToDiscovery},
      {R"({"Function":"SetNetworkInfo","Params":{"MAC":"m"}})", RequestKind::kSetNetworkInfo},
      // Blanks around the colon and elsewhere are fine for a device.
      {" {\r\n\t\"Function\" :\t\"GetNetworkInfo\" }", RequestKind::kGetNetworkInfo},
      // A device reads leniently: trailing bytes do not matter.
      {R"({"Function":"GetNetworkInfo"}garbage)", RequestKind::kGetNetworkInfo},
      // Names are exact.
      {R"({"Function":"getnetworkinfo"})", RequestKind::kNone},
      {R"({"Function":"GetNetworkInfoX"})", RequestKind::kNone},
      {R"({"function":"GetNetworkInfo"})", RequestKind::kNone},
      // "Function" must be a key with a text value.
      {R"({"GetNetworkInfo":"Function"})", RequestKind::kNone},
      {R"({"Function":{"GetNetworkInfo":1}})", RequestKind::kNone},
      {R"({"Function":"GetNetworkInfo)", RequestKind::kNone},
      {"", RequestKind::kNone},
      {std::string("\0\xFF{\"", 4), RequestKind::kNone},
      // A reply is never a request, even of a known function.
      {R"({"Function":"GetNetworkInfo","Result":"Success"})", RequestKind::kNone},
      {R"({"Function":"SetNetworkInfo","Result":"Failure"})", RequestKind::kNone},
  };
  for (const auto& [datagram, kind] : cases) {
    SCOPED_TRACE(datagram);
    EXPECT_EQ(kind, ScanRequest(datagram).kind);
  }
}

TEST(DevsimRequestScan, CollectsTextMembersAtAnyDepthFirstValueWins) {
  const ScannedRequest request =
      ScanRequest(R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"","DHCP":"Off",)"
                  R"("IP":"10.77.1.9","MAC":"00-1B-2C-00-00-01","IP":"1.1.1.1"}})");
  EXPECT_EQ(RequestKind::kSetNetworkInfo, request.kind);
  EXPECT_EQ("", request.Member("DeviceName"));
  EXPECT_EQ("10.77.1.9", request.Member("IP"));
  EXPECT_EQ("00-1B-2C-00-00-01", request.Member("MAC"));
  EXPECT_EQ(std::nullopt, request.Member("Params"));  // an object, not a text
  EXPECT_EQ(std::nullopt, request.Member("SUBNET"));
}

TEST(DevsimRequestScan, AStrayQuoteLosesTheMembersAfterIt) {
  // The program inserts names without escaping; a device then cannot find the MAC.
  const ScannedRequest request = ScanRequest(
      R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"a"b","DHCP":"Off","MAC":"m"}})");
  EXPECT_EQ(RequestKind::kSetNetworkInfo, request.kind);
  EXPECT_EQ("a", request.Member("DeviceName"));
  EXPECT_EQ(std::nullopt, request.Member("MAC"));
}

TEST(DevsimRequestScan, KeepsABoundedNumberOfMembers) {
  std::string datagram = R"({"Function":"GetNetworkInfo")";
  for (int i = 0; i < 1000; ++i) {
    datagram += ",\"k" + std::to_string(i) + "\":\"v\"";
  }
  datagram += "}";
  const ScannedRequest request = ScanRequest(datagram);
  EXPECT_EQ(RequestKind::kGetNetworkInfo, request.kind);
  EXPECT_EQ(kMostScannedMembers, request.members.size());
}

}  // namespace
}  // namespace netlaro::devsim
