// The one code-page converter and the text reading every control wrapper
// shares, on real windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "shell/win32/control_window.h"
#include "shell/win32/wide_text.h"

namespace netlaro::testing {
namespace {

using shell::windows::ControlWindow;
using shell::windows::FromWide;
using shell::windows::ToWide;

// Each row is converted in both directions with one code page, so a character lost or added either
// way fails it. The strings are compared with their lengths: a counted terminator would make "001"
// four characters instead of three.
TEST(WideTextTest, ConvertsBothWaysInEitherCodePage) {
  struct Case {
    const char* text;
    const wchar_t* wide;
    UINT codePage;
  };
  const Case cases[] = {
      {"", L"", CP_UTF8},
      {"Search", L"Search", CP_UTF8},
      {"\xE6\xA4\x9C\xE7\xB4\xA2", L"\u691C\u7D22", CP_UTF8},  // two characters, six bytes
      {"", L"", CP_ACP},
      {"001", L"001", CP_ACP},  // a list cell: no ending zero comes along
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(std::wstring(c.wide), ToWide(c.text, c.codePage));
    EXPECT_EQ(std::string(c.text), FromWide(c.wide, c.codePage));
  }
}

TEST(ControlWindowTest, ReadsBackWhatItWroteAsWideAndAsBytes) {
  // A popup without WS_VISIBLE needs no parent and never appears on screen.
  HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, edit);
  ControlWindow control(edit);

  // Eight UTF-8 bytes become four wide characters: two of three bytes each, the space and the
  // digit.
  control.SetUtf8Text("\xE6\xA4\x9C\xE7\xB4\xA2 1");
  EXPECT_EQ(L"\u691C\u7D22 1", control.WideText());
  EXPECT_EQ("\xE6\xA4\x9C\xE7\xB4\xA2 1", control.Utf8Text());

  // Plain ASCII has the same bytes in UTF-8 and the ANSI code page, so both reads must agree under
  // any locale.
  control.SetByteText("Cam-01");
  EXPECT_EQ("Cam-01", control.ByteText());
  EXPECT_EQ("Cam-01", control.Utf8Text());

  // Empty text must replace "Cam-01", not leave it to be read back.
  control.SetUtf8Text("");
  EXPECT_EQ("", control.ByteText());
  EXPECT_EQ(L"", control.WideText());
  DestroyWindow(edit);
}

}  // namespace
}  // namespace netlaro::testing
