// The real main window from the real resources, driven with window messages
// from the test thread while its own thread runs it modally.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "shell/cell_text_forms.h"
#include "shell/resources/control_ids.h"
#include "shell/size_preset.h"
#include "shell/win32/netlaro_app.h"
#include "shell/win32/wide_text.h"
#include "text/messages.h"
#include "window_driver.h"

namespace netlaro::testing {
namespace {

using text::GetMessageText;
using text::MessageId;

// The language the test run expects: NETLARO_EXPECTED_LANGUAGE=Japanese under a
// Japanese locale, English otherwise.
text::UiLanguage ExpectedLanguage() {
  const char* expected = std::getenv("NETLARO_EXPECTED_LANGUAGE");
  return expected != nullptr && std::string(expected) == "Japanese" ? text::kJapanese
                                                                    : text::kEnglish;
}

std::string Text(text::MessageId id) {
  return text::GetMessageText(id, ExpectedLanguage());
}

// Whether a box shows an icon: a static control in icon style.
bool HasIcon(HWND box) {
  bool found = false;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM param) -> BOOL {
        std::array<wchar_t, 16> className{};
        GetClassNameW(child, className.data(), static_cast<int>(className.size()));
        if (_wcsicmp(className.data(), L"Static") == 0 &&
            (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
          *reinterpret_cast<bool*>(param) = true;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Where the run's screenshots go, if anywhere.
void SaveScreenshotIfAsked(HWND window, const std::string& name) {
  if (const char* dir = std::getenv("NETLARO_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
    EXPECT_TRUE(SaveScreenshot(window, std::string(dir) + "\\" + name + ".bmp")) << name;
  }
}

class MainWindowTest : public ::testing::Test {
 protected:
  RealServices real;
  MainWindowRun run{real.services};

  // Processes everything posted to the window before this call.
  void Settle() const {
    // A posted character that the name field shows only after every earlier
    // posted message was handled.
    HWND name = run.Item(IDC_NAME_EDIT);
    SetWindowTextW(name, L"");
    PostMessageW(name, WM_CHAR, L'#', 0);
    ASSERT_TRUE(WaitUntil([&] { return WindowTextUtf8(name) == "#"; }));
    SetWindowTextW(name, L"");
  }

  std::string HeaderText(int column) const {
    std::array<wchar_t, 64> buffer{};
    LVCOLUMNW entry{};
    entry.mask = LVCF_TEXT;
    entry.pszText = buffer.data();
    entry.cchTextMax = static_cast<int>(buffer.size());
    SendMessageW(run.Item(IDC_DEVICE_LIST), LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&entry));
    return shell::windows::WideToUtf8(buffer.data());
  }

  int ColumnWidth(int column) const {
    return static_cast<int>(SendMessageW(run.Item(IDC_DEVICE_LIST), LVM_GETCOLUMNWIDTH,
                                         static_cast<WPARAM>(column), 0));
  }

  // How wide a text is in the list's font.
  int TextWidth(const std::string& utf8) const {
    return static_cast<int>(
        SendMessageW(run.Item(IDC_DEVICE_LIST), LVM_GETSTRINGWIDTHW, 0,
                     reinterpret_cast<LPARAM>(shell::windows::Utf8ToWide(utf8).c_str())));
  }
  int HeaderTextWidth(int column) const { return TextWidth(HeaderText(column)); }
  // The header's own margins beside its text (three edges on each side).
  const int kHeaderMargins = 6 * GetSystemMetrics(SM_CXEDGE);

  // The preset the window must have chosen from where its Close button ends.
  shell::SizePreset ExpectedPreset() const {
    return shell::ChooseSizePreset(ClientRectIn(run.Window(), run.Item(IDC_CLOSE)).bottom);
  }
};

TEST_F(MainWindowTest, CaptionAndControlTextsInTheUsersLanguage) {
  struct Case {
    int id;
    text::MessageId text;
  };
  const Case cases[] = {
      {IDC_STATUS_LINE, text::kMsgPushSearch},
      {IDC_HINT_LINE, text::kMsgEmpty},
      {IDC_CLOSE, text::kMsgClose},
      {IDC_SEARCH, text::kMsgSearch},
      {IDC_CANCEL_SEARCH, text::kMsgCancel},
      {IDC_NAME_LABEL, text::kMsgColumnDeviceName},
      {IDC_IP_LABEL, text::kMsgColumnIp},
      {IDC_SUBNET_LABEL, text::kMsgColumnSubnet},
      {IDC_GATEWAY_LABEL, text::kMsgColumnGateway},
      {IDC_SETTING, text::kMsgSetting},
  };
  EXPECT_EQ("Corvane Netlaro", WindowTextUtf8(run.Window()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Text(c.text), WindowTextUtf8(run.Item(c.id)));
  }
  EXPECT_EQ("", WindowTextUtf8(run.Item(IDC_NAME_EDIT)));
  for (int id : {IDC_IP_ADDRESS, IDC_SUBNET_MASK, IDC_GATEWAY}) {
    EXPECT_NE(0, SendMessageW(run.Item(id), IPM_ISBLANK, 0, 0)) << id;
  }
  SaveScreenshotIfAsked(
      run.Window(), ExpectedLanguage() == text::kJapanese ? "main-window-ja" : "main-window-en");
}

// The preset's sizes where they suffice (NETLARO_EXPECTED_WINDOW_WIDTH names
// the width where they must), larger where the scaling needs more.
TEST_F(MainWindowTest, ColumnsAndWindowSizeOfTheChosenPreset) {
  const shell::SizePreset preset = ExpectedPreset();
  RECT window{};
  GetWindowRect(run.Window(), &window);
  EXPECT_EQ(0, window.left);
  EXPECT_EQ(0, window.top);
  EXPECT_LE(preset.width, window.right - window.left);
  EXPECT_LE(preset.height, window.bottom - window.top);
  HWND header =
      reinterpret_cast<HWND>(SendMessageW(run.Item(IDC_DEVICE_LIST), LVM_GETHEADER, 0, 0));
  ASSERT_EQ(8, SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int column = 0; column < 8; ++column) {
    SCOPED_TRACE(column);
    const auto& entry = devicelist::kListColumns[static_cast<std::size_t>(column)];
    EXPECT_EQ(Text(entry.header), HeaderText(column));
    EXPECT_LE(preset.columnWidths[static_cast<std::size_t>(column)], ColumnWidth(column));
    EXPECT_LE(HeaderTextWidth(column) + kHeaderMargins, ColumnWidth(column)) << "header cut";
    // Every text of fixed form the column can hold shows whole as the window opens.
    for (const std::string& cell : shell::FixedFormCellTexts(column)) {
      EXPECT_LE(TextWidth(cell) + kHeaderMargins, ColumnWidth(column)) << cell << " cut";
    }
    LVCOLUMNW format{};
    format.mask = LVCF_FMT;
    SendMessageW(run.Item(IDC_DEVICE_LIST), LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&format));
    if (column > 0) {  // the first column is shown left-aligned whatever it asks
      EXPECT_EQ(LVCFMT_CENTER, format.fmt & LVCFMT_JUSTIFYMASK);
    }
  }
  if (const char* expected = std::getenv("NETLARO_EXPECTED_WINDOW_WIDTH")) {
    EXPECT_EQ(std::atoi(expected), window.right - window.left);
  }
  // The columns side by side fit the list: no horizontal scrolling at once.
  int columns = 0;
  for (int column = 0; column < 8; ++column) {
    columns += ColumnWidth(column);
  }
  RECT listClient{};
  GetClientRect(run.Item(IDC_DEVICE_LIST), &listClient);
  EXPECT_LE(columns, listClient.right - GetSystemMetrics(SM_CXVSCROLL));
  const auto list = run.Item(IDC_DEVICE_LIST);
  // Full-row selection, and tooltips that say why a row is marked.
  EXPECT_EQ(LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP,
            SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  EXPECT_NE(0, GetWindowLongPtrW(list, GWL_STYLE) & LVS_SINGLESEL);
}

TEST_F(MainWindowTest, CancelDisabledAndTheSystemMenuEndsWithAbout) {
  EXPECT_FALSE(IsWindowEnabled(run.Item(IDC_CANCEL_SEARCH)));
  EXPECT_TRUE(IsWindowEnabled(run.Item(IDC_SEARCH)));
  EXPECT_TRUE(IsWindowEnabled(run.Item(IDC_DEVICE_LIST)));
  HMENU menu = GetSystemMenu(run.Window(), FALSE);
  ASSERT_NE(nullptr, menu);
  const int last = GetMenuItemCount(menu) - 1;
  ASSERT_GE(last, 0);
  EXPECT_EQ(static_cast<UINT>(IDM_ABOUTBOX), GetMenuItemID(menu, last));
  std::array<wchar_t, 64> text{};
  GetMenuStringW(menu, static_cast<UINT>(last), text.data(), static_cast<int>(text.size()),
                 MF_BYPOSITION);
  EXPECT_EQ(Text(text::kMsgAboutMenuItem), shell::windows::WideToUtf8(text.data()));
  // One item only: no separator before it.
  EXPECT_NE(static_cast<UINT>(IDM_ABOUTBOX), GetMenuItemID(menu, last - 1));
}

TEST_F(MainWindowTest, EnterAndEscapeDoNothing) {
  const HWND targets[] = {run.Window(), run.Item(IDC_NAME_EDIT), run.Item(IDC_SEARCH),
                          run.Item(IDC_CLOSE), run.Item(IDC_IP_ADDRESS)};
  for (HWND target : targets) {
    for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
      PostMessageW(target, WM_KEYDOWN, key, 1);
      PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    }
  }
  Settle();
  EXPECT_FALSE(run.Ended(std::chrono::milliseconds(0)));
  EXPECT_TRUE(IsWindowVisible(run.Window()));
  EXPECT_EQ(nullptr, run.WaitForBox(std::chrono::milliseconds(0)));
  // Search was not pressed: it would have disabled itself.
  EXPECT_TRUE(IsWindowEnabled(run.Item(IDC_SEARCH)));
}

TEST_F(MainWindowTest, EveryControlLiesInsideTheClientArea) {
  RECT client{};
  GetClientRect(run.Window(), &client);
  for (int id : {IDC_DEVICE_LIST, IDC_SEARCH, IDC_CANCEL_SEARCH, IDC_NAME_LABEL, IDC_NAME_EDIT,
                 IDC_IP_LABEL, IDC_IP_ADDRESS, IDC_SUBNET_LABEL, IDC_SUBNET_MASK, IDC_GATEWAY_LABEL,
                 IDC_GATEWAY, IDC_SETTING, IDC_STATUS_LINE, IDC_CLOSE}) {
    const RECT r = ClientRectIn(run.Window(), run.Item(id));
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
        << id << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom << " in "
        << client.right << "x" << client.bottom;
  }
}

TEST_F(MainWindowTest, CloseBoxClosesLikeTheCloseButton) {
  PostMessageW(run.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(run.Ended());
}

// The right-hand column 15 pixels inside the right edge, the list 15 pixels
// left of it and 19 above the bottom; Close 50 right of the column's left edge;
// Cancel 20 right of Search's left edge plus its own width.
void ExpectLaidOut(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const RECT ip = ClientRectIn(window, GetDlgItem(window, IDC_IP_ADDRESS));
  const int w = ip.right - ip.left;
  const int x = client.right - 15 - w;
  EXPECT_EQ(client.right - 15, ip.right);
  const RECT list = ClientRectIn(window, GetDlgItem(window, IDC_DEVICE_LIST));
  EXPECT_EQ((std::vector<long>{20, 29, x - 15, client.bottom - 19}),
            (std::vector<long>{list.left, list.top, list.right, list.bottom}));
  EXPECT_EQ(x, ClientRectIn(window, GetDlgItem(window, IDC_SEARCH)).left);
  const RECT cancel = ClientRectIn(window, GetDlgItem(window, IDC_CANCEL_SEARCH));
  EXPECT_EQ(x + 20 + (cancel.right - cancel.left), cancel.left);
  for (int id : {IDC_NAME_LABEL, IDC_NAME_EDIT, IDC_IP_LABEL, IDC_SUBNET_LABEL, IDC_SUBNET_MASK,
                 IDC_GATEWAY_LABEL, IDC_GATEWAY}) {
    const RECT r = ClientRectIn(window, GetDlgItem(window, id));
    EXPECT_EQ(x, r.left) << id;
    EXPECT_EQ(w, r.right - r.left) << id;
  }
  EXPECT_EQ(x, ClientRectIn(window, GetDlgItem(window, IDC_SETTING)).left);
  EXPECT_EQ(x, ClientRectIn(window, GetDlgItem(window, IDC_STATUS_LINE)).left);
  EXPECT_EQ(x + 50, ClientRectIn(window, GetDlgItem(window, IDC_CLOSE)).left);
}

// The blank hint line stays where the template puts it, in the list's space:
// it must not be shown over the list.
void ExpectHintLineHidesNoRow(HWND window) {
  HWND hintLine = GetDlgItem(window, IDC_HINT_LINE);
  const RECT hint = ClientRectIn(window, hintLine);
  const RECT list = ClientRectIn(window, GetDlgItem(window, IDC_DEVICE_LIST));
  RECT common{};
  EXPECT_TRUE(IsWindowVisible(hintLine) == FALSE || IntersectRect(&common, &hint, &list) == FALSE)
      << "the hint line lies over the list";
}

TEST_F(MainWindowTest, LayoutAfterResizingAndMaximising) {
  const shell::SizePreset preset = ExpectedPreset();
  const RECT hintBefore = ClientRectIn(run.Window(), run.Item(IDC_HINT_LINE));
  const RECT closeBefore = ClientRectIn(run.Window(), run.Item(IDC_CLOSE));
  ExpectLaidOut(run.Window());
  for (const auto& [width, height] :
       {std::pair{1200, 700}, std::pair{preset.width + 1, preset.height}, std::pair{1500, 900},
        std::pair{preset.width, preset.height}}) {
    SCOPED_TRACE(::testing::Message() << width << "x" << height);
    SetWindowPos(run.Window(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectLaidOut(run.Window());
    const RECT close = ClientRectIn(run.Window(), run.Item(IDC_CLOSE));
    EXPECT_EQ(closeBefore.top, close.top);
    EXPECT_EQ(closeBefore.bottom - closeBefore.top, close.bottom - close.top);
    const RECT hint = ClientRectIn(run.Window(), run.Item(IDC_HINT_LINE));
    EXPECT_EQ(
        (std::vector<long>{hintBefore.left, hintBefore.top, hintBefore.right, hintBefore.bottom}),
        (std::vector<long>{hint.left, hint.top, hint.right, hint.bottom}));
    ExpectHintLineHidesNoRow(run.Window());
  }
  SendMessageW(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != FALSE; }));
  ExpectLaidOut(run.Window());
  ExpectHintLineHidesNoRow(run.Window());
  SendMessageW(run.Window(), WM_SYSCOMMAND, SC_RESTORE, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) == FALSE; }));
  ExpectLaidOut(run.Window());
}

// The size the window opened at: the preset, or larger where the scaling needs it.
TEST_F(MainWindowTest, MinimumTrackingSizeIsTheOpeningSize) {
  const shell::SizePreset preset = ExpectedPreset();
  RECT window{};
  GetWindowRect(run.Window(), &window);
  MINMAXINFO info{};
  SendMessageW(run.Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(window.right - window.left, info.ptMinTrackSize.x);
  EXPECT_EQ(window.bottom - window.top, info.ptMinTrackSize.y);
  EXPECT_LE(preset.width, info.ptMinTrackSize.x);
  EXPECT_LE(preset.height, info.ptMinTrackSize.y);
}

TEST_F(MainWindowTest, DividerDoubleClickKeepsTheMinimumWidth) {
  HWND list = run.Item(IDC_DEVICE_LIST);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const auto doubleClick = [&](int column) {
    NMHEADERW notice{};
    notice.hdr.hwndFrom = header;
    notice.hdr.idFrom = 0;
    notice.hdr.code = HDN_DIVIDERDBLCLICKW;
    notice.iItem = column;
    return SendMessageW(run.Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  };
  const auto widthAfter = [&](int column, int before) {
    SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(before, 0));
    EXPECT_EQ(0, doubleClick(column));
    Settle();
    return ColumnWidth(column);
  };
  // The preset's sizes hold at 96 dots per inch, where the fixed minimums show every header.
  const bool fixedMinimums = std::getenv("NETLARO_EXPECTED_WINDOW_WIDTH") != nullptr &&
                             std::string(std::getenv("NETLARO_EXPECTED_WINDOW_WIDTH")) == "960";
  for (int column : {0, 3, 7}) {
    SCOPED_TRACE(column);
    // A narrow column grows to its minimum: the fixed one or its header's, the larger.
    const int minimum = widthAfter(column, 10);
    const int fixed = devicelist::kListColumns[static_cast<std::size_t>(column)].minimumWidth;
    EXPECT_LE(fixed, minimum);
    EXPECT_LE(HeaderTextWidth(column) + kHeaderMargins, minimum);
    if (fixedMinimums) {
      EXPECT_EQ(fixed, minimum);
    }
    EXPECT_EQ(minimum, widthAfter(column, minimum - 1));
    // A wider one stays as it is.
    EXPECT_EQ(minimum + 80, widthAfter(column, minimum + 80));
    EXPECT_EQ(minimum, widthAfter(column, minimum));
  }
  // Outside the columns: nothing changes.
  const int width = ColumnWidth(7);
  EXPECT_EQ(0, doubleClick(8));
  EXPECT_EQ(width, ColumnWidth(7));
}

TEST_F(MainWindowTest, AboutBoxShowsTitleAndTheProgramsVersion) {
  for (WPARAM command : {WPARAM{16}, WPARAM{31}}) {
    SCOPED_TRACE(command);
    PostMessageW(run.Window(), WM_SYSCOMMAND, command, 0);
    HWND about = run.WaitForBox();
    ASSERT_NE(nullptr, about);
    EXPECT_EQ(Text(text::kMsgProductTitle), WindowTextUtf8(about));
    EXPECT_EQ(Text(text::kMsgProductTitle), ItemTextUtf8(about, IDC_ABOUT_TITLE));
    EXPECT_EQ("Version 1.0.0", ItemTextUtf8(about, IDC_ABOUT_VERSION));
    EXPECT_EQ("Copyright (C) 2026 Corvane", ItemTextUtf8(about, IDC_ABOUT_LEGAL));
    EXPECT_FALSE(IsWindowEnabled(run.Window()));  // modal over the main window
    if (command == 16) {
      SaveScreenshotIfAsked(
          about, ExpectedLanguage() == text::kJapanese ? "about-box-ja" : "about-box-en");
    }
    PostMessageW(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindow(about) == FALSE; }));
    EXPECT_TRUE(IsWindowEnabled(run.Window()));
  }
  // Command 32 is not the About item.
  PostMessageW(run.Window(), WM_SYSCOMMAND, 32, 0);
  Settle();
  EXPECT_EQ(nullptr, run.WaitForBox(std::chrono::milliseconds(0)));
}

// The length rule is the Setting command's (see the editor's tests): a long
// name in the field, as selecting a device with one puts it there, closes.
TEST(MainWindowClose, AnOverLongNameInTheFieldDoesNotStopClosing) {
  struct Way {
    const char* what;
    std::function<void(const MainWindowRun&)> close;
  };
  const Way ways[] = {
      {"Close button", [](const MainWindowRun& run) { run.Click(IDC_CLOSE); }},
      {"close box",
       [](const MainWindowRun& run) { PostMessageW(run.Window(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Alt+F4", [](const MainWindowRun& run) {
         // As the keys reach the window: a system key with Alt held.
         PostMessageW(run.Window(), WM_SYSKEYDOWN, VK_F4, static_cast<LPARAM>(1) << 29);
       }}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    RealServices real;
    MainWindowRun run(real.services);
    HWND name = run.Item(IDC_NAME_EDIT);
    EXPECT_EQ(8, SendMessageW(name, EM_GETLIMITTEXT, 0, 0));
    // WM_SETTEXT passes the typing limit.
    SetWindowTextA(name, "ABCDEFGHIJKL");
    way.close(run);
    EXPECT_TRUE(run.Ended(std::chrono::seconds(30)));
  }
}

}  // namespace
}  // namespace netlaro::testing

namespace netlaro::testing {
namespace {

// The window's own socket start-up fails or grants another version than 2.0:
// the box, then the window stays in its template state.
TEST(MainWindowStartUp, SocketStartUpFailuresStopTheInitialisation) {
  using platform::windows::WinsockSession;
  struct Case {
    WinsockSession::Version asked;  // what the injected start-up asks for
    text::MessageId message;
  };
  const Case cases[] = {
      {{1, 1}, text::kMsgWinsockVersion},     // granted, but not 2.0
      {{0, 0}, text::kMsgWinsockInitFailed},  // refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.asked.major} << "." << int{c.asked.minor});
    RealServices real;
    shell::windows::MainWindowServices services = real.services;
    services.startSockets = [asked = c.asked] { return std::make_unique<WinsockSession>(asked); };
    MainWindowRun run(services, false);
    HWND box = run.WaitForBox();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(Text(c.message), ItemTextUtf8(box, 0xFFFF));
    EXPECT_EQ(Text(text::kMsgProductTitle), WindowTextUtf8(box));
    EXPECT_TRUE(HasIcon(box));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    run.WaitForWindow();

    // Template texts, no columns; what ran before the failure stays.
    EXPECT_EQ("Search", WindowTextUtf8(run.Item(IDC_SEARCH)));
    EXPECT_EQ("*[CTRL+C]: Copy the contents of a list to a clipboard by CSV format.",
              WindowTextUtf8(run.Item(IDC_HINT_LINE)));
    EXPECT_TRUE(IsWindowVisible(run.Item(IDC_HINT_LINE)));
    // The controls were attached before the first data exchange.
    EXPECT_EQ(8, SendMessageW(run.Item(IDC_NAME_EDIT), EM_GETLIMITTEXT, 0, 0));
    HWND header =
        reinterpret_cast<HWND>(SendMessageW(run.Item(IDC_DEVICE_LIST), LVM_GETHEADER, 0, 0));
    EXPECT_EQ(0, SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    HMENU menu = GetSystemMenu(run.Window(), FALSE);
    EXPECT_EQ(static_cast<UINT>(IDM_ABOUTBOX), GetMenuItemID(menu, GetMenuItemCount(menu) - 1));
    MINMAXINFO info{};
    SendMessageW(run.Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(960, info.ptMinTrackSize.x);
    EXPECT_EQ(480, info.ptMinTrackSize.y);
  }
}

TEST_F(MainWindowTest, DragIconIsTheWindowsIcon) {
  const auto dragIcon = SendMessageW(run.Window(), WM_QUERYDRAGICON, 0, 0);
  EXPECT_NE(0, dragIcon);
  EXPECT_EQ(dragIcon, SendMessageW(run.Window(), WM_GETICON, ICON_BIG, 0));
  EXPECT_EQ(dragIcon, SendMessageW(run.Window(), WM_GETICON, ICON_SMALL, 0));
  // Minimised and back: painted as an icon meanwhile, laid out again after.
  SendMessageW(run.Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(run.Window()) != FALSE; }));
  UpdateWindow(run.Window());
  SendMessageW(run.Window(), WM_SYSCOMMAND, SC_RESTORE, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(run.Window()) == FALSE; }));
  ExpectLaidOut(run.Window());
}

}  // namespace
}  // namespace netlaro::testing

namespace netlaro::testing {
namespace {

// A real double-click on the divider after column 3, through the system's
// input: the list sizes the column itself, then no column is narrower than
// its minimum.
TEST_F(MainWindowTest, RealDividerDoubleClickLeavesNoColumnBelowItsMinimum) {
  HWND list = run.Item(IDC_DEVICE_LIST);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 3, MAKELPARAM(90, 0));
  RECT item{};
  SendMessageW(header, HDM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
  POINT divider{item.right, (item.top + item.bottom) / 2};
  ClientToScreen(header, &divider);
  SetForegroundWindow(run.Window());
  SetCursorPos(divider.x, divider.y);
  std::array<INPUT, 4> clicks{};
  for (std::size_t i = 0; i < clicks.size(); ++i) {
    clicks[i].type = INPUT_MOUSE;
    clicks[i].mi.dwFlags = i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  }
  ASSERT_EQ(clicks.size(),
            SendInput(static_cast<UINT>(clicks.size()), clicks.data(), sizeof(INPUT)));
  ASSERT_TRUE(WaitUntil([&] { return ColumnWidth(3) != 90; }, std::chrono::seconds(10)));
  Settle();
  EXPECT_GE(ColumnWidth(3), 120);
}

}  // namespace
}  // namespace netlaro::testing

namespace netlaro::testing {
namespace {

// The process's socket start-up refused: the box from string resource 103,
// captioned with the program's name, and no window.
TEST(ApplicationStartUp, SocketStartUpFailureShowsItsBoxAndCreatesNoWindow) {
  shell::windows::CNetlaroApp application(shell::windows::CNetlaroApp::SocketVersion{0, 0});
  std::promise<DWORD> started;
  std::future<DWORD> threadId = started.get_future();
  std::future<bool> result = std::async(std::launch::async, [&] {
    started.set_value(GetCurrentThreadId());
    return application.InitInstance();
  });
  const DWORD thread = threadId.get();
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    EnumThreadWindows(
        thread,
        [](HWND hwnd, LPARAM found) -> BOOL {
          if (IsWindowVisible(hwnd)) {
            *reinterpret_cast<HWND*>(found) = hwnd;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&box));
    return box != nullptr;
  }));
  EXPECT_EQ("Windows sockets initialization failed.", ItemTextUtf8(box, 0xFFFF));
  EXPECT_EQ("netlaro_window_tests", WindowTextUtf8(box));
  EXPECT_EQ(nullptr, GetDlgItem(box, IDC_DEVICE_LIST));
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_EQ(std::future_status::ready, result.wait_for(std::chrono::seconds(30)));
  EXPECT_FALSE(result.get());
}

}  // namespace
}  // namespace netlaro::testing
