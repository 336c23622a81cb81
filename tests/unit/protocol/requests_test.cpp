/*
 * Pins down the request texts byte by byte: the two fixed discovery requests, and the
 * SetNetworkInfo request composed from six values. Composing gives no request at all when a value
 * holds a refused byte or the whole grows too long.
 */
#include "protocol/requests.h"

#include <gtest/gtest.h>

#include <string>

#include "protocol/protocol_constants.h"

namespace netlaro::protocol {
namespace {

TEST(Requests, DiscoveryTextsAreExact) {
  EXPECT_EQ(R"({"Function":"ReadyToDiscovery","Params":{"Option":"Normal"}})",
            std::string(kReadyToDiscoveryRequest));
  EXPECT_EQ(R"({"Function":"GetNetworkInfo"})", std::string(kGetNetworkInfoRequest));
  // The sizes show that no terminating zero is counted as part of the text.
  EXPECT_EQ(60u, kReadyToDiscoveryRequest.size());
  EXPECT_EQ(29u, kGetNetworkInfoRequest.size());
}

TEST(Requests, SetNetworkInfoCarriesTheValuesInOrder) {
  const auto request = ComposeSetNetworkInfoRequest(
      {"CAM01", "Off", "10.77.1.20", "255.255.255.0", "255.255.255.255", "00-11-22-AA-bb-CC"});
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(
      R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"CAM01","DHCP":"Off","IP":"10.77.1.20",)"
      R"("SUBNET":"255.255.255.0","GATEWAY":"255.255.255.255","MAC":"00-11-22-AA-bb-CC"}})",
      *request);
}

TEST(Requests, SetNetworkInfoRefusesValuesThatWouldChangeTheRequest) {
  // A quote, for one, would end its value early and let the rest be read as syntax.
  const char* unsafe[] = {"a\"", "a\\", "a\n", "\x7F"};
  for (const char* value : unsafe) {
    SCOPED_TRACE(value);
    EXPECT_EQ(std::nullopt,
              ComposeSetNetworkInfoRequest({value, "Off", "1.2.3.4", "255.0.0.0", "", "m"}));
    // The last value is tried as well as the first, so checking only the device name would not
    // pass.
    EXPECT_EQ(std::nullopt,
              ComposeSetNetworkInfoRequest({"n", "Off", "1.2.3.4", "255.0.0.0", "", value}));
  }
  // Bytes above 0x7F are not syntax and pass unchanged.
  EXPECT_TRUE(ComposeSetNetworkInfoRequest({"\xE6\x97\xA5", "Off", "1", "2", "3", "4"}));
}

TEST(Requests, SetNetworkInfoMustFitItsBuffer) {
  const std::string base = *ComposeSetNetworkInfoRequest({"", "Off", "", "", "", ""});
  // Each byte of the name adds one byte to the request, so this length brings it to one below the
  // buffer size, the longest allowed.
  const std::string fits(kRequestBufferSize - 1 - base.size(), 'n');
  EXPECT_EQ(kRequestBufferSize - 1,
            ComposeSetNetworkInfoRequest({fits, "Off", "", "", "", ""})->size());
  const std::string tooLong = fits + "n";
  // One byte more is refused, not cut short.
  EXPECT_EQ(std::nullopt, ComposeSetNetworkInfoRequest({tooLong, "Off", "", "", "", ""}));
}

}  // namespace
}  // namespace netlaro::protocol
