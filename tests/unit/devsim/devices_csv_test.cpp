/*
 * Feeds CSV texts to ReadDevicesCsv and checks the devices it yields or the exact message for the
 * first fault it meets. A successful read replaces the contents of the caller's vector, while a
 * failed one leaves them alone and fills in the error. The link names passed in decide which
 * values the link column may hold.
 */
#include "devices_csv.h"

#include <gtest/gtest.h>

namespace netlaro::devsim {
namespace {

const std::vector<std::string> kLinks = {"lab-l0", "lab-l1"};

TEST(DevsimDevicesCsv, ReadsDevicesInAnyColumnOrder) {
  const std::string text =
      "\xEF\xBB\xBF"                                    // a byte order mark is dropped
      "# lab devices\r\n"                               // a comment before the header
      "link,Model,name,mac,dhcp,ip,subnet,gateway\r\n"  // any order, any case, CR LF
      "lab-l0, CX-100 ,CAM001,00-1B-2C-00-00-01,Off,10.77.1.1,255.255.0.0,10.77.0.254\r\n"
      "\r\n"                                                             // blank rows are skipped
      "lab-l1,ZD-KR270,,00:1b:2c:00:00:02,On,10.78.1.1,255.255.0.0,\n";  // empty name, gateway
  std::vector<SimulatedDevice> devices;
  std::string error;
  ASSERT_TRUE(ReadDevicesCsv(text, kLinks, devices, error)) << error;
  // Stops the test on a wrong count, since the lines below index both devices.
  ASSERT_EQ(2u, devices.size());
  EXPECT_EQ("CX-100", devices[0].model);  // blanks around a field are dropped
  EXPECT_EQ("CAM001", devices[0].deviceName);
  EXPECT_EQ("10.77.0.254", devices[0].gateway);
  EXPECT_EQ("lab-l0", devices[0].link);
  EXPECT_EQ("", devices[1].deviceName);
  EXPECT_EQ("00:1b:2c:00:00:02", devices[1].mac);
  EXPECT_EQ("On", devices[1].dhcp);
  EXPECT_EQ("", devices[1].gateway);
  // The header has no videooutput column, so the device gets the default.
  EXPECT_EQ("HDMI", devices[1].videoOutput);

  // The vector still holds the two devices of the first read, so finding SDI at index 0 shows that
  // they were replaced. It also shows that the optional videooutput column overrides the default
  // HDMI.
  ASSERT_TRUE(
      ReadDevicesCsv("model,name,mac,dhcp,ip,subnet,gateway,link,videooutput\n"
                     "M,N,A,Off,1.2.3.4,255.0.0.0,,lab-l1,SDI\n",
                     kLinks, devices, error))
      << error;
  EXPECT_EQ("SDI", devices.at(0).videoOutput);
}

TEST(DevsimDevicesCsv, NamesTheLineOfTheFirstFault) {
  const std::string header = "model,name,mac,dhcp,ip,subnet,gateway,link\n";
  const std::string good = "M,N,00-1B-2C-00-00-01,Off,10.77.1.1,255.255.0.0,,lab-l0\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "no header row (model,name,mac,dhcp,ip,subnet,gateway,link)"},
      {"model,name,mac,dhcp,ip,subnet,gateway\n" + good,
       "line 1: the header names no link column (model,name,mac,dhcp,ip,subnet,gateway,link)"},
      {"model,name,mac,dhcp,ip,subnet,gateway,link,colour\n", "line 1: unknown column \"colour\""},
      {"model,name,MAC,mac,dhcp,ip,subnet,gateway,link\n", "line 1: column mac is named twice"},
      {header + good + "M,N,00-1B-2C-00-00-02,Off,10.77.1.2,255.255.0.0,lab-l0\n",
       "line 3: expected 8 fields, found 7"},
      {header + "\n# note\n" + "M,N,,Off,10.77.1.2,255.255.0.0,,lab-l0\n", "line 4: MAC is empty"},
      {header + "M,\"N\",A,Off,10.77.1.2,255.255.0.0,,lab-l0\n",
       "line 2: DeviceName holds a double quote"},
      {header + "M,N,A,Off,10.77.1.256,255.255.0.0,,lab-l0\n",
       "line 2: IP is not a dotted IPv4 address"},
      {header + "M,N,A,Off,10.77.1.2,255.255.0.0,,lab-l7\n",
       "line 2: link \"lab-l7\" is not one of the links served"},
  };
  for (const auto& [text, expectedError] : cases) {
    SCOPED_TRACE(text);
    // Starts with one device so that a reader which cleared or extended the vector before failing
    // would be noticed.
    std::vector<SimulatedDevice> devices = {SimulatedDevice{}};
    std::string error;
    EXPECT_FALSE(ReadDevicesCsv(text, kLinks, devices, error));
    EXPECT_EQ(expectedError, error);
    EXPECT_EQ(1u, devices.size());  // untouched on failure
  }
}

}  // namespace
}  // namespace netlaro::devsim
