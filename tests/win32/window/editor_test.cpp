// The editor beside the real list: a selection fills it, typing keeps the name
// to ASCII, and the Setting button refuses with its boxes. Most rows are
// written straight into the control; the fill runs a search on fakes, whose
// records the rows show.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "devicelist/list_columns.h"
#include "discovery/device_reply_text.h"
#include "fakes/fake_address_table.h"
#include "fakes/fake_arp_table.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_settings_file.h"
#include "fakes/fake_udp_socket.h"
#include "platform/ipv4_address.h"
#include "shell/resources/control_ids.h"
#include "shell/win32/wide_text.h"
#include "text/messages.h"
#include "window_driver.h"

namespace netlaro::testing {
namespace {

text::UiLanguage ExpectedLanguage() {
  const char* expected = std::getenv("NETLARO_EXPECTED_LANGUAGE");
  return expected != nullptr && std::string(expected) == "Japanese" ? text::kJapanese
                                                                    : text::kEnglish;
}

class EditorTest : public ::testing::Test {
 protected:
  RealServices real;
  MainWindowRun run{real.services};

  HWND List() const { return run.Item(IDC_DEVICE_LIST); }

  void AddRow(const std::vector<std::string>& cells) const {
    const int row = static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0));
    std::string number = cells[0];
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = number.data();
    SendMessageA(List(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    for (std::size_t column = 1; column < cells.size(); ++column) {
      std::string text = cells[column];
      LVITEMA cell{};
      cell.iSubItem = static_cast<int>(column);
      cell.pszText = text.data();
      SendMessageA(List(), LVM_SETITEMTEXTA, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&cell));
    }
  }

  void Select(int row) const {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
  }

  std::string Address(int id) const {
    DWORD address = 0;
    const auto parts =
        SendMessageW(run.Item(id), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    if (parts == 0) {
      return "blank";
    }
    return std::to_string(FIRST_IPADDRESS(address)) + "." +
           std::to_string(SECOND_IPADDRESS(address)) + "." +
           std::to_string(THIRD_IPADDRESS(address)) + "." +
           std::to_string(FOURTH_IPADDRESS(address));
  }

  void PressSetting() const {
    // A mouse click, which gives the button the focus as the user's would.
    HWND button = run.Item(IDC_SETTING);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  }

  // Reads the next box and its caption; answers it with `answer`.
  std::string AnswerBox(std::string& caption, int answer = IDOK) const {
    HWND box = run.WaitForBox();
    if (box == nullptr) {
      ADD_FAILURE() << "no box";
      return {};
    }
    caption = WindowTextUtf8(box);
    const std::string text = ItemTextUtf8(box, 0xFFFF);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([&] { return IsWindow(box) == FALSE; }));
    return text;
  }

  // Presses Setting and reads the box it shows; answers it with `answer`.
  std::string SettingBoxText(int answer = IDOK) const {
    PressSetting();
    std::string caption;
    const std::string text = AnswerBox(caption, answer);
    EXPECT_EQ(text::GetMessageText(text::kMsgProductTitle, ExpectedLanguage()), caption);
    return text;
  }
};

// A search's services made of fakes: one interface, on whose socket the
// replies wait when the search starts, and a clock that the search's pauses
// move on, so that it ends at once.
struct RepliesOnOneInterface {
  explicit RepliesOnOneInterface(std::deque<std::string> replies) {
    addresses.rows =
        std::vector<platform::AddressRow>{{1, platform::Ipv4Address::FromOctets(10, 77, 0, 1), 0}};
    sockets.clock = &clock;
    sockets.preloaded = {std::move(replies)};
  }

  FakeUdpSocketFactory sockets;
  FakeAddressTable addresses;
  FakeArpTable arp;
  FakeSettingsFile settingsFile;
  FakeProgramFile programFile{"C:\\netlaro\\netlaro.exe"};
  FakeClock clock;
  platform::windows::Win32UserLocale locale;
  platform::windows::Win32NetworkDiagnostics network;
  protocol::SilentSink diagnostics;
  shell::windows::MainWindowServices services{
      {sockets, addresses, arp, clock, diagnostics},
      settingsFile,
      programFile,
      locale,
      network,
      [] {
        return std::make_unique<platform::windows::WinsockSession>(
            platform::windows::WinsockSession::Version{2, 0});
      }};
};

// Rows that a search listed: selecting one fills the editor from its record.
TEST(EditorRecordTest, SelectingARowFillsTheEditorFromItsRecord) {
  ReplyFields locked;  // the locked model, in another letter case, without a gateway
  locked.model = "zd-kr270";
  locked.deviceName = "CAM1";
  locked.ip = "10.77.1.2";
  locked.subnet = "255.255.0.0";
  locked.gateway = "255.255.255.255";
  locked.mac = "00:1B:2C:00:00:01";
  ReplyFields odd = locked;  // a long name and addresses that are no strict dotted quad
  odd.model = "CX-100";
  odd.deviceName = "LONGNAME99";
  odd.ip = "999.1.1.1";
  odd.subnet = "255.255.000.000";
  odd.gateway = "10.77.255.254";
  odd.mac = "00:1B:2C:00:00:02";
  RepliesOnOneInterface fake({ReplyText(locked), ReplyText(odd)});
  MainWindowRun searching{fake.services};
  const HWND list = searching.Item(IDC_DEVICE_LIST);
  const auto address = [&](int id) {
    DWORD value = 0;
    if (SendMessageW(searching.Item(id), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value)) ==
        0) {
      return std::string("blank");
    }
    return std::to_string(FIRST_IPADDRESS(value)) + "." + std::to_string(SECOND_IPADDRESS(value)) +
           "." + std::to_string(THIRD_IPADDRESS(value)) + "." +
           std::to_string(FOURTH_IPADDRESS(value));
  };
  const auto select = [&](int row) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
  };
  searching.Click(IDC_SEARCH);
  ASSERT_TRUE(WaitUntil(
      [&] {
        return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 2 &&
               IsWindowEnabled(searching.Item(IDC_SEARCH)) != FALSE;
      },
      std::chrono::seconds(30)));
  HWND name = searching.Item(IDC_NAME_EDIT);

  select(0);  // the blank gateway shows as an empty cell and leaves its field blank
  EXPECT_EQ("CAM1", WindowTextUtf8(name));
  EXPECT_FALSE(IsWindowEnabled(name));
  EXPECT_EQ("10.77.1.2", address(IDC_IP_ADDRESS));
  EXPECT_EQ("255.255.0.0", address(IDC_SUBNET_MASK));
  EXPECT_EQ("blank", address(IDC_GATEWAY));

  select(1);  // a name longer than the typing limit is shown whole; invalid addresses are 0.0.0.0
  EXPECT_EQ("LONGNAME99", WindowTextUtf8(name));
  EXPECT_TRUE(IsWindowEnabled(name));
  EXPECT_EQ(8, SendMessageW(name, EM_GETLIMITTEXT, 0, 0));
  EXPECT_EQ("0.0.0.0", address(IDC_IP_ADDRESS));
  EXPECT_EQ("0.0.0.0", address(IDC_SUBNET_MASK));
  EXPECT_EQ("10.77.255.254", address(IDC_GATEWAY));

  // A change of every row (item -1) clears the editor. Wine's list reports
  // such a change row by row, so the notification is sent as Windows sends it.
  NMLISTVIEW everyRow{};
  everyRow.hdr.hwndFrom = list;
  everyRow.hdr.idFrom = IDC_DEVICE_LIST;
  everyRow.hdr.code = LVN_ITEMCHANGED;
  everyRow.iItem = -1;
  everyRow.uChanged = LVIF_STATE;
  EXPECT_EQ(0, SendMessageW(searching.Window(), WM_NOTIFY, IDC_DEVICE_LIST,
                            reinterpret_cast<LPARAM>(&everyRow)));
  EXPECT_EQ("", WindowTextUtf8(name));
  EXPECT_TRUE(IsWindowEnabled(name));
  for (int id : {IDC_IP_ADDRESS, IDC_SUBNET_MASK, IDC_GATEWAY}) {
    EXPECT_EQ("blank", address(id)) << id;
  }
}

TEST_F(EditorTest, TypedNonAsciiTextIsDroppedFromTheNameField) {
  HWND name = run.Item(IDC_NAME_EDIT);
  SetFocus(name);
  // é, then a character that is double-byte in the Japanese code page.
  for (wchar_t typed : {L'a', L'\u00E9', L'b', L'\u3042', L'c'}) {
    PostMessageW(name, WM_CHAR, typed, 0);
  }
  const bool filtered =
      WaitUntil([&] { return WindowTextUtf8(name) == "abc"; }, std::chrono::seconds(10));
  ASSERT_TRUE(filtered) << WindowTextUtf8(name);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(name, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(3u, start);  // the caret at the end
  EXPECT_EQ(3u, end);
}

TEST_F(EditorTest, EachRefusalOfTheSettingCommandShowsItsBox) {
  const auto message = [](text::MessageId id) {
    return text::GetMessageText(id, ExpectedLanguage());
  };
  EXPECT_EQ(message(text::kMsgChooseDevice), SettingBoxText());

  AddRow({"001", "CX-100", "CAM1", "00:1B:2C:00:00:01", "Off", "10.77.1.2", "255.255.0.0",
          "10.77.255.254"});
  Select(0);
  SetWindowTextA(run.Item(IDC_NAME_EDIT), "");
  EXPECT_EQ(message(text::kMsgDeviceNameWrong), SettingBoxText());
  SetWindowTextA(run.Item(IDC_NAME_EDIT), "CAM1");
  SendMessageW(run.Item(IDC_IP_ADDRESS), IPM_CLEARADDRESS, 0, 0);
  EXPECT_EQ(message(text::kMsgIpWrong), SettingBoxText());
  SendMessageW(run.Item(IDC_IP_ADDRESS), IPM_SETADDRESS, 0, MAKEIPADDRESS(10, 77, 1, 2));
  SendMessageW(run.Item(IDC_SUBNET_MASK), IPM_CLEARADDRESS, 0, 0);
  EXPECT_EQ(message(text::kMsgSubnetWrong), SettingBoxText());
  // One bits that do not all lead make a mask no IPv4 stack can use.
  SendMessageW(run.Item(IDC_SUBNET_MASK), IPM_SETADDRESS, 0, MAKEIPADDRESS(255, 0, 255, 0));
  EXPECT_EQ(message(text::kMsgSubnetWrong), SettingBoxText());
  // A name longer than 8 characters gets the length warning, and the command
  // goes on to its next rule.
  SetWindowTextA(run.Item(IDC_NAME_EDIT), "ABCDEFGHIJKL");
  PressSetting();
  std::string caption;
  EXPECT_EQ("Enter no more than 8 characters.", AnswerBox(caption));
  EXPECT_EQ("netlaro_window_tests", caption);
  EXPECT_EQ(message(text::kMsgSubnetWrong), AnswerBox(caption));
  EXPECT_EQ(text::GetMessageText(text::kMsgProductTitle, ExpectedLanguage()), caption);
  // After every refusal the command gives the button and the list back.
  EXPECT_TRUE(
      WaitUntil([&] { return IsWindowEnabled(run.Item(IDC_SETTING)) && IsWindowEnabled(List()); }));
}

// The clipboard's Unicode text, as UTF-8; "" when it holds none.
std::string ClipboardText() {
  std::string text;
  if (OpenClipboard(nullptr) == FALSE) {
    return text;
  }
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = shell::windows::WideToUtf8(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// Empties the clipboard; returns its sequence number, which a copy moves on.
DWORD EmptyTheClipboard() {
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  return GetClipboardSequenceNumber();
}

// Waits for the window's copy after EmptyTheClipboard(). Until the sequence
// number moves it does not open the clipboard: a test that held it just as the
// window opened it would be what made the copy fail.
bool CopyArrived(DWORD emptied) {
  return WaitUntil(
      [emptied] { return GetClipboardSequenceNumber() != emptied && !ClipboardText().empty(); },
      std::chrono::seconds(10));
}

void PressKeys(std::initializer_list<WORD> down) {
  std::vector<INPUT> keys;
  for (WORD key : down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    keys.push_back(input);
  }
  for (auto key = down.end(); key != down.begin();) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = *--key;
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    keys.push_back(input);
  }
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

// A device row of the clipboard tests, and the line a copy makes of it.
const std::vector<std::string> kFirstRowCells = {
    "001", "CX-100",    "CAM1",        "00:1B:2C:00:00:01",
    "Off", "10.77.1.2", "255.255.0.0", "10.77.255.254"};
constexpr const char* kFirstRowCopied =
    "001\tCX-100\tCAM1\t00:1B:2C:00:00:01\tOff\t10.77.1.2\t255.255.0.0\t10.77.255.254\r\n";

TEST_F(EditorTest, RowsAreCopiedAsASpreadsheetPastesThem) {
  AddRow(kFirstRowCells);
  // A tab in a device's name must not shift the columns after it.
  AddRow({"002", "ZD-KR270", "A\tB", "00:1B:2C:00:00:02", "Off", "10.77.1.3", "255.255.0.0", ""});
  Select(1);
  const auto menuCommand = [&](int id) {
    const DWORD emptied = EmptyTheClipboard();
    PostMessageW(run.Window(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return CopyArrived(emptied);
  };
  const std::string second =
      "002\tZD-KR270\tA B\t00:1B:2C:00:00:02\tOff\t10.77.1.3\t255.255.0.0\t\r\n";
  ASSERT_TRUE(menuCommand(IDM_COPY_ROW));
  EXPECT_EQ(second, ClipboardText());

  ASSERT_TRUE(menuCommand(IDM_COPY_ALL));
  std::string header;
  for (const auto& column : devicelist::kListColumns) {
    header += std::string(header.empty() ? "" : "\t") +
              text::GetMessageText(column.header, ExpectedLanguage());
  }
  EXPECT_EQ(header + "\r\n" + kFirstRowCopied + second, ClipboardText());

  // Ctrl+C in the list copies the selected row.
  Select(0);
  const DWORD emptied = EmptyTheClipboard();
  SetForegroundWindow(run.Window());
  SendMessageW(run.Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(List()), TRUE);
  PressKeys({VK_CONTROL, 'C'});
  ASSERT_TRUE(CopyArrived(emptied));
  EXPECT_EQ(kFirstRowCopied, ClipboardText());
}

TEST_F(EditorTest, ACopyWaitsBrieflyForABusyClipboard) {
  AddRow(kFirstRowCells);
  Select(0);
  const DWORD emptied = EmptyTheClipboard();
  // Another program holds the clipboard as the copy is asked for.
  ASSERT_NE(FALSE, OpenClipboard(nullptr));
  PostMessageW(run.Window(), WM_COMMAND, MAKEWPARAM(IDM_COPY_ROW, 0), 0);
  Sleep(60);
  CloseClipboard();
  ASSERT_TRUE(CopyArrived(emptied));
  EXPECT_EQ(kFirstRowCopied, ClipboardText());
}

TEST_F(EditorTest, TheListsMenuOpensFromTheKeyboard) {
  AddRow({"001", "CX-100", "CAM1", "00:1B:2C:00:00:01", "Off", "10.77.1.2", "255.255.0.0",
          "10.77.255.254"});
  Select(0);
  SetForegroundWindow(run.Window());
  SendMessageW(run.Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(List()), TRUE);
  PressKeys({VK_SHIFT, VK_F10});
  HWND menuWindow = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        menuWindow = FindWindowW(L"#32768", nullptr);
        return menuWindow != nullptr && IsWindowVisible(menuWindow);
      },
      std::chrono::seconds(10)));
  auto* menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  ASSERT_NE(nullptr, menu);
  const bool japanese = ExpectedLanguage() == text::kJapanese;
  const std::vector<std::string> expected =
      japanese ? std::vector<std::string>{"コピー", "すべてコピー", "ブラウザーで開く"}
               : std::vector<std::string>{"Copy", "Copy all", "Open in browser"};
  ASSERT_EQ(static_cast<int>(expected.size()), GetMenuItemCount(menu));
  for (int item = 0; item < GetMenuItemCount(menu); ++item) {
    std::array<wchar_t, 64> text{};
    GetMenuStringW(menu, static_cast<UINT>(item), text.data(), static_cast<int>(text.size()),
                   MF_BYPOSITION);
    EXPECT_EQ(expected[static_cast<std::size_t>(item)], shell::windows::WideToUtf8(text.data()));
    EXPECT_EQ(0u, GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION) & MF_GRAYED) << item;
  }
  PressKeys({VK_ESCAPE});
  EXPECT_TRUE(
      WaitUntil([&] { return IsWindowVisible(menuWindow) == FALSE; }, std::chrono::seconds(10)));
}

}  // namespace
}  // namespace netlaro::testing
