#include "devicelist/name_filter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace netlaro::devicelist {
namespace {

// The lead bytes of the Japanese double-byte code page.
bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool NoLeadByte(unsigned char) {
  return false;
}

TEST(FilterNameEditText, KeepsAsciiAndDropsDoubleByteCharactersWhole) {
  struct Case {
    std::string typed;
    std::optional<std::string> shown;  // nothing: the field is left alone
  };
  const Case cases[] = {
      {"Cam-01 x", std::nullopt},
      {"", std::nullopt},
      {"A\x82\xA0"
       "B",
       "AB"},                 // a hiragana character
      {"A\x83\x41Z", "AZ"},   // its second byte is an ASCII "A"
      {"\x81\x81\x41", "A"},  // a second byte is never taken for a first one
      {"\xB1X", "X"},         // a single-byte katakana: only itself
      {"\x80\xA0\xFD\xFF"
       "ok",
       "ok"},                    // bytes above ASCII that start no character
      {"ab\x81", "ab"},          // a first byte at the end, alone
      {"\x82\xA0\x82\xA2", ""},  // all dropped: the field is emptied
      {"caf\xC3\xA9s", "cafs"},  // UTF-8 bytes: C3 is no first byte, A9 dropped alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<std::string> shown = FilterNameEditText(c.typed, IsCp932LeadByte);
    EXPECT_EQ(c.shown, shown);
    if (shown) {
      // Writing the filtered text raises the change again: nothing more to drop.
      EXPECT_EQ(std::nullopt, FilterNameEditText(*shown, IsCp932LeadByte));
    }
  }
}

TEST(FilterNameEditText, SingleByteCodePageDropsOnlyHighBytes) {
  EXPECT_EQ("A", FilterNameEditText("\x83\x41", NoLeadByte));
  EXPECT_EQ("cafs", FilterNameEditText("caf\xE9s", NoLeadByte));
}

}  // namespace
}  // namespace netlaro::devicelist
