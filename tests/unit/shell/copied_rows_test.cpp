#include "shell/copied_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace netlaro::shell {
namespace {

TEST(CopiedRowsTest, CellsAreJoinedByTabsAndKeepTheirColumns) {
  EXPECT_EQ("", TabSeparatedLine(std::vector<std::string>{}));
  EXPECT_EQ("001\tCX-100\t\t10.77.1.2",
            TabSeparatedLine(std::vector<std::string>{"001", "CX-100", "", "10.77.1.2"}));
  // Control bytes a device may send in its name become spaces; other bytes stay.
  // (\177 is DEL.)
  const std::vector<std::string> cells{"A\tB\rC\nD\177E", "Caf\xE9"};
  EXPECT_EQ("A B C D E\tCaf\xE9", TabSeparatedLine(cells));
}

TEST(CopiedRowsTest, OnlyAPlainDottedAddressReachesTheBrowser) {
  EXPECT_EQ("http://10.77.1.2/", DeviceWebAddress("10.77.1.2"));
  for (const char* text : {"", "10.77.1", "10.77.1.2 ", "010.77.1.2", "10.77.1.256",
                           "10.77.1.2/../x", "evil.example", "10.77.1.2\" & calc"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(std::nullopt, DeviceWebAddress(text));
  }
}

}  // namespace
}  // namespace netlaro::shell
