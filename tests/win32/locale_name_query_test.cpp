// The user's language: how the locale functions are asked, with stand-ins for
// them, and what the real ones answer under the test's locale.

#include "platform/win32/locale_name_query.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/win32_user_locale.h"

namespace netlaro::win32_tests {
namespace {

using platform::windows::LocaleCalls;
using platform::windows::QueryEnglishLanguageName;
using ::testing::ElementsAre;
using ::testing::FieldsAre;

// Answers like GetLocaleInfoA for one locale and notes how it was called.
struct FakeLocale {
  struct Call {
    LCID locale;
    LCTYPE type;
    bool withBuffer;
    int size;
  };
  LCID userLocale = 0x0411;
  std::string name = "Japanese";
  std::optional<int> lengthAnswer;  // instead of the name's length with its terminator
  bool fetchFails = false;
  std::vector<Call> calls;

  LocaleCalls Calls() {
    return LocaleCalls{[this] { return userLocale; },
                       [this](LCID locale, LCTYPE type, LPSTR buffer, int size) {
                         calls.push_back(Call{locale, type, buffer != nullptr, size});
                         const int length = static_cast<int>(name.size()) + 1;
                         if (buffer == nullptr) {
                           return lengthAnswer.value_or(length);
                         }
                         if (fetchFails || size < length) {
                           return 0;
                         }
                         std::memcpy(buffer, name.c_str(), name.size() + 1);
                         return length;
                       }};
  }
};

TEST(QueryEnglishLanguageNameTest, AsksForTheLengthThenTheNameIntoOneByteMore) {
  FakeLocale fake;
  EXPECT_EQ("Japanese", QueryEnglishLanguageName(fake.Calls()));
  EXPECT_THAT(fake.calls, ElementsAre(FieldsAre(0x0411u, LOCALE_SENGLANGUAGE, false, 0),
                                      FieldsAre(0x0411u, LOCALE_SENGLANGUAGE, true, 10)));
}

TEST(QueryEnglishLanguageNameTest, ALengthOfZeroOrLessGivesNothing) {
  for (const int length : {0, -1}) {
    SCOPED_TRACE(length);
    FakeLocale fake;
    fake.lengthAnswer = length;
    EXPECT_EQ(std::nullopt, QueryEnglishLanguageName(fake.Calls()));
    EXPECT_EQ(1u, fake.calls.size());
  }
}

TEST(QueryEnglishLanguageNameTest, AFailedFetchReadsAsAnEmptyName) {
  FakeLocale fake;
  fake.fetchFails = true;
  EXPECT_EQ("", QueryEnglishLanguageName(fake.Calls()));
}

// The real functions, under the locale that CTest gives the run
// (NETLARO_EXPECTED_LANGUAGE says which language that is).
TEST(Win32UserLocaleTest, NamesTheLanguageOfTheRunsLocale) {
  const char* expected = std::getenv("NETLARO_EXPECTED_LANGUAGE");
  if (expected == nullptr) {
    GTEST_SKIP() << "set NETLARO_EXPECTED_LANGUAGE to the language of LC_ALL";
  }
  platform::windows::Win32UserLocale locale;
  EXPECT_EQ(std::string(expected), locale.EnglishLanguageName());
}

}  // namespace
}  // namespace netlaro::win32_tests
