/*
 * Checks how a device name travels to the edit field and back. ExchangeNameTowardsField shows the
 * stored name and limits typing, NameLengthWarning judges a length in bytes, and NameFromField
 * decides whether the device's own bytes or the field's bytes are the result. The last step
 * matters because the field may be unable to show a name exactly.
 */
#include "devicelist/name_field_exchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fakes/fake_name_field_view.h"

namespace netlaro::devicelist {
namespace {

using ::testing::ElementsAre;
using testing::FakeNameFieldView;
using ::testing::IsEmpty;

// The limit of 8 applies to typing only, so a stored name of 11 characters is still shown uncut.
TEST(ExchangeNameTowardsField, ShowsTheNameWholeAndLimitsTyping) {
  FakeNameFieldView field("old");
  ExchangeNameTowardsField("LongName123", field);
  EXPECT_EQ("LongName123", field.text);
  EXPECT_EQ(8, field.limit);

  // The same text again is not written.
  ExchangeNameTowardsField("LongName123", field);
  EXPECT_THAT(field.sets, ElementsAre("LongName123"));
}

TEST(NameLengthWarning, OnlyForMoreThanEightBytes) {
  struct Case {
    std::string name;
    bool warned;
  };
  const Case cases[] = {
      {"", false},
      {"Gate0001", false},
      {"Gate00012", true},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", false},  // 4 characters in 8 bytes
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9!", true},  // 5 characters in 9 bytes: bytes count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> warning = NameLengthWarning(c.name);
    if (c.warned) {
      EXPECT_EQ("Enter no more than 8 characters.", warning);
    } else {
      EXPECT_EQ(std::nullopt, warning);
    }
  }
}

// A name the code page cannot carry: the field shows "Caf" and a katakana
// middle dot, and reads back as other bytes.
TEST(NameFromField, TheDevicesOwnBytesUnlessTheUserChangedTheText) {
  // Pairs the device's bytes with the text the field showed for them; the second is what later
  // tells an untouched field from an edited one.
  const ShownName shown{"Caf\xE9", "Caf\xE3\x83\xBB"};
  struct Case {
    const char* what;
    std::string shownNow;
    std::string fieldBytes;
    bool editable;
    std::string expected;
  };
  // The field's bytes count only if the field is editable and its text differs from the one first
  // shown. Otherwise the device's bytes return, so an untouched name is not damaged by the code
  // page. An emptied field is a real change and gives an empty name.
  const Case cases[] = {
      {"untouched", "Caf\xE3\x83\xBB", "Caf\x81\x45", true, "Caf\xE9"},
      {"locked, untouched", "Caf\xE3\x83\xBB", "Caf\x81\x45", false, "Caf\xE9"},
      {"locked, text changed anyway", "Other", "Other", false, "Caf\xE9"},
      {"typed", "Cafe", "Cafe", true, "Cafe"},
      {"emptied", "", "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.expected, NameFromField(shown, c.shownNow, c.fieldBytes, c.editable));
  }
}

}  // namespace
}  // namespace netlaro::devicelist
