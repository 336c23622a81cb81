// The editor beside a list of simulated devices in a lab: it shows the
// selected row's device whatever rewrites the rows, a long name blocks
// neither Close nor Search, and a name the user left alone goes back to its
// device byte for byte. Run by scripts/wine-in-lab with devsim_peer.sh.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "devicelist/editor_fields.h"
#include "lab_window.h"
#include "shell/resources/control_ids.h"
#include "text/messages.h"

namespace netlaro::testing {
namespace {

// The name field's text as the code page gives it back.
std::string NameFieldBytes(const MainWindowRun& run) {
  std::array<char, 128> buffer{};
  GetWindowTextA(run.Item(IDC_NAME_EDIT), buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}

int SelectedRowOf(const MainWindowRun& run) {
  return static_cast<int>(SendMessageW(run.Item(IDC_DEVICE_LIST), LVM_GETNEXTITEM,
                                       static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
}

// The SetNetworkInfo requests logged for the device with this MAC text, as
// the log holds their bytes (printable ASCII as it is, others as \xNN).
std::vector<std::string> SetRequestsFor(const std::string& deviceMac) {
  std::vector<std::string> requests;
  for (const std::string& line : SetRequestsLogged()) {
    if (line.find(R"("MAC":")" + deviceMac + '"') == std::string::npos) {
      continue;
    }
    // "<ms> <link> <sender> <length> <bytes>"
    std::size_t bytesAt = 0;
    for (int field = 0; field < 4 && bytesAt != std::string::npos; ++field) {
      bytesAt = line.find(' ', bytesAt == 0 ? 0 : bytesAt + 1);
    }
    if (bytesAt != std::string::npos) {
      requests.push_back(line.substr(bytesAt + 1));
    }
  }
  return requests;
}

std::string DeviceMac(std::string shownMac) {
  std::replace(shownMac.begin(), shownMac.end(), ':', '-');
  return shownMac;
}

class LabEditorTest : public LabListTest {
 protected:
  // The editor holds exactly the selected row's cells, or nothing without a selection.
  void ExpectEditorShowsTheSelectedRow() const {
    const int row = SelectedRowOf(*run);
    SCOPED_TRACE(::testing::Message() << "selected row " << row);
    HWND name = run->Item(IDC_NAME_EDIT);
    if (row < 0) {
      EXPECT_EQ("", NameFieldBytes(*run));
      EXPECT_TRUE(IsWindowEnabled(name));
      for (int id : {IDC_IP_ADDRESS, IDC_SUBNET_MASK, IDC_GATEWAY}) {
        EXPECT_EQ("", AddressText(id)) << id;
      }
      return;
    }
    EXPECT_EQ(Cell(*run, row, 2), NameFieldBytes(*run));
    EXPECT_EQ(!devicelist::IsNameLockedModel(Cell(*run, row, 1)), IsWindowEnabled(name) != FALSE);
    EXPECT_EQ(Cell(*run, row, 5), AddressText(IDC_IP_ADDRESS));
    EXPECT_EQ(Cell(*run, row, 6), AddressText(IDC_SUBNET_MASK));
    EXPECT_EQ(Cell(*run, row, 7), AddressText(IDC_GATEWAY));
  }

  // The MAC text of the selected row, or "" when none is selected.
  std::string SelectedMac() const {
    const int row = SelectedRowOf(*run);
    return row < 0 ? std::string() : Cell(*run, row, 3);
  }

  // The name field's bytes and the three address fields' texts.
  std::vector<std::string> EditorTexts() const {
    return {NameFieldBytes(*run), AddressText(IDC_IP_ADDRESS), AddressText(IDC_SUBNET_MASK),
            AddressText(IDC_GATEWAY)};
  }

  // The selected device to a new host address in its /16, its name untouched.
  void ReAddressSelectedDevice(const std::string& newIp) const {
    SendMessageW(run->Item(IDC_IP_ADDRESS), IPM_SETADDRESS, 0, static_cast<LPARAM>(Ipv4Key(newIp)));
    ConfirmSetting();
  }
};

TEST_F(LabEditorTest, SelectionAndEditorFollowTheDeviceThroughEveryRewriteOfTheRows) {
  // A device from the middle of the list whose name can be changed, with
  // values typed but not sent. Rows come in the order the replies arrived, so
  // the devices of locked models may fill the list's second half: the look
  // wraps round to its start.
  const int rows = RowCount(*run);
  int middle = -1;
  for (int step = 0; step < rows && middle < 0; ++step) {
    const int row = (rows / 2 + step) % rows;
    if (!devicelist::IsNameLockedModel(Cell(*run, row, 1))) {
      middle = row;
    }
  }
  ASSERT_LE(0, middle);
  SelectRow(middle);
  const std::string mac = SelectedMac();
  ASSERT_NE("", mac);
  SetWindowTextA(run->Item(IDC_NAME_EDIT), "TYPED");
  const std::string ip = AddressText(IDC_IP_ADDRESS);
  const std::string newIp = ip.substr(0, ip.rfind('.') + 1) + "240";
  SendMessageW(run->Item(IDC_IP_ADDRESS), IPM_SETADDRESS, 0, static_cast<LPARAM>(Ipv4Key(newIp)));
  const std::vector<std::string> typed = EditorTexts();
  ASSERT_EQ("TYPED", typed[0]);

  const auto refresh = [&] {
    SendMessageW(run->Window(), shell::windows::kRefreshDeviceListMessage, 0, 0);
  };
  // The Setting command sends what the editor holds to the selected device.
  const auto setting = [&] {
    ConfirmSetting();
    const std::vector<std::string> requests = SetRequestsFor(DeviceMac(mac));
    ASSERT_FALSE(requests.empty());
    EXPECT_THAT(requests.back(), ::testing::HasSubstr(R"("DeviceName":"TYPED",)"));
    EXPECT_THAT(requests.back(), ::testing::HasSubstr(R"("IP":")" + newIp + '"'));
  };
  struct Action {
    const char* what;
    std::function<void()> run;
  };
  const Action actions[] = {
      {"sort by IP", [&] { ClickHeader(5); }},
      {"the same, reversed", [&] { ClickHeader(5); }},
      {"sort by device name", [&] { ClickHeader(2); }},
      {"sort by MAC", [&] { ClickHeader(3); }},
      {"a refresh", refresh},
      {"a successful Setting", setting},
      {"sort by IP after it", [&] { ClickHeader(5); }},
      {"a refresh after it", refresh},
  };
  std::set<int> rowsSeen;
  for (const Action& action : actions) {
    SCOPED_TRACE(action.what);
    action.run();
    EXPECT_EQ(mac, SelectedMac());
    rowsSeen.insert(SelectedRowOf(*run));
    EXPECT_EQ(typed, EditorTexts());
  }
  // Otherwise this would test nothing: the device's row moved.
  EXPECT_LT(1u, rowsSeen.size());

  // Without a selection a rewrite selects nothing and leaves the editor empty.
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED;
  SendMessageW(run->Item(IDC_DEVICE_LIST), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(&none));
  ClickHeader(2);
  EXPECT_EQ(-1, SelectedRowOf(*run));
  ExpectEditorShowsTheSelectedRow();
}

// A socket factory that can be made to fail, over the real one.
class SwitchableSockets final : public platform::UdpSocketFactory {
 public:
  explicit SwitchableSockets(platform::UdpSocketFactory& real) : real_(real) {}
  std::unique_ptr<platform::UdpSocket> CreateUdpSocket() override {
    return failing ? nullptr : real_.CreateUdpSocket();
  }
  bool WaitForDatagram(std::span<platform::UdpSocket* const> sockets,
                       std::uint32_t timeoutMilliseconds) override {
    return real_.WaitForDatagram(sockets, timeoutMilliseconds);
  }
  std::atomic<bool> failing{false};

 private:
  platform::UdpSocketFactory& real_;
};

TEST_F(LabEditorTest, FailedSocketCreationAtSearchLeavesNoRows) {
  SwitchableSockets sockets(real.sockets);
  shell::windows::MainWindowServices services{
      {sockets, real.addresses, real.arp, real.clock, real.diagnostics},
      real.settingsFile,
      real.programFile,
      real.locale,
      real.network,
      real.services.startSockets};
  // The window reports to `services`: it goes first.
  struct CloseFirst {
    std::unique_ptr<MainWindowRun>& run;
    ~CloseFirst() { run.reset(); }
  } closeFirst{run};
  OpenAndSearch(services);
  SelectRow(1);

  sockets.failing = true;
  run->Click(IDC_SEARCH);
  HWND box = run->WaitForBox();
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(text::GetMessageText(text::kMsgSocketCreationFailed, ExpectedLanguage()),
            ItemTextUtf8(box, 0xFFFF));
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil([&] { return IsWindow(box) == FALSE; }));
  EXPECT_TRUE(WaitUntil([&] { return Idle(*run); }));
  EXPECT_EQ(0, RowCount(*run));
  EXPECT_EQ("", WindowTextUtf8(run->Item(IDC_STATUS_LINE)));
  ExpectEditorShowsTheSelectedRow();

  // Once sockets can be made again, Search lists every device.
  sockets.failing = false;
  run->Click(IDC_SEARCH);
  ASSERT_TRUE(WaitUntil([&] { return RowCount(*run) == ExpectedDevices() && Idle(*run); }));
}

// The control that has the keyboard focus in the window's thread, or null.
HWND FocusOf(const MainWindowRun& run) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(run.ThreadId(), &info) != FALSE ? info.hwndFocus : nullptr;
}

class LabKeyboardTest : public LabEditorTest {
 protected:
  // The focus on a control, as Tab puts it there.
  void FocusOn(int id) const {
    SetForegroundWindow(run->Window());
    SendMessageW(run->Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(run->Item(id)), TRUE);
    ASSERT_EQ(run->Item(id), FocusOf(*run));
  }
};

TEST_F(LabKeyboardTest, TheFocusMovesOnBeforeItsControlIsDisabled) {
  // Search: to Cancel while it runs, to the list of devices after it.
  FocusOn(IDC_SEARCH);
  run->Click(IDC_SEARCH);
  ASSERT_TRUE(WaitUntil([&] { return Searching(*run); }));
  EXPECT_EQ(run->Item(IDC_CANCEL_SEARCH), FocusOf(*run));
  ASSERT_TRUE(WaitUntil([&] { return Idle(*run); }));
  ASSERT_EQ(ExpectedDevices(), RowCount(*run));
  EXPECT_EQ(run->Item(IDC_DEVICE_LIST), FocusOf(*run));

  // Setting: off the button while the command runs, back on it after a
  // cancelled confirmation.
  SelectRow(1);
  FocusOn(IDC_SETTING);
  run->Click(IDC_SETTING);
  HWND box = run->WaitForBox();
  ASSERT_NE(nullptr, box);
  EXPECT_NE(nullptr, GetDlgItem(box, IDCANCEL))
      << "not the confirmation: " << ItemTextUtf8(box, 0xFFFF);
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil([&] { return IsWindow(box) == FALSE; }));
  EXPECT_TRUE(WaitUntil([&] { return FocusOf(*run) == run->Item(IDC_SETTING); }))
      << "focus on " << GetDlgCtrlID(FocusOf(*run));
  EXPECT_TRUE(IsWindowEnabled(run->Item(IDC_SETTING)));

  // Cancel: to the list when it has rows, to Search when it has none.
  UseSettings(20, 1000);
  FocusOn(IDC_SEARCH);
  run->Click(IDC_SEARCH);
  ASSERT_TRUE(WaitUntil([&] { return Searching(*run); }));
  FocusOn(IDC_CANCEL_SEARCH);
  run->Click(IDC_CANCEL_SEARCH);
  ASSERT_TRUE(WaitUntil([&] { return Idle(*run); }));
  EXPECT_EQ(run->Item(RowCount(*run) > 0 ? IDC_DEVICE_LIST : IDC_SEARCH), FocusOf(*run));
}

// Run against the devices of name_devices.csv under a Japanese locale (window_lab_names).
class LabNameTest : public LabEditorTest {
 protected:
  void PressAltF4() const {
    SetForegroundWindow(run->Window());
    std::array<INPUT, 4> keys{};
    for (INPUT& key : keys) {
      key.type = INPUT_KEYBOARD;
    }
    keys[0].ki.wVk = keys[3].ki.wVk = VK_MENU;
    keys[1].ki.wVk = keys[2].ki.wVk = VK_F4;
    keys[2].ki.dwFlags = keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  }
};

constexpr const char* kLongNameMac = "00:1B:2C:13:00:02";        // CX-100, LONGNAME1234
constexpr const char* kLockedLongNameMac = "00:1B:2C:13:00:03";  // ZD-KR270, LOCKEDNAME12
constexpr const char* kLatinNameMac = "00:1B:2C:13:00:04";       // CX-100, "Caf" and 0xE9

TEST_F(LabNameTest, ALongNameInTheEditorBlocksNeitherCloseNorSearch) {
  enum class Way { kCloseButton, kCloseBox, kAltF4, kSearch };
  struct Case {
    const char* what;
    Way way;
    const char* mac;
    const char* name;
  };
  const Case cases[] = {
      {"Close button", Way::kCloseButton, kLongNameMac, "LONGNAME1234"},
      {"close box", Way::kCloseBox, kLongNameMac, "LONGNAME1234"},
      {"Alt+F4", Way::kAltF4, kLongNameMac, "LONGNAME1234"},
      {"Search", Way::kSearch, kLongNameMac, "LONGNAME1234"},
      {"locked, Close button", Way::kCloseButton, kLockedLongNameMac, "LOCKEDNAME12"},
      {"locked, close box", Way::kCloseBox, kLockedLongNameMac, "LOCKEDNAME12"},
      {"locked, Alt+F4", Way::kAltF4, kLockedLongNameMac, "LOCKEDNAME12"},
      {"locked, Search", Way::kSearch, kLockedLongNameMac, "LOCKEDNAME12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (&c != &cases[0]) {
      OpenAndSearch(real.services);
    }
    const int row = RowOfMac(c.mac);
    ASSERT_GE(row, 0);
    SelectRow(row);
    ASSERT_EQ(c.name, NameFieldBytes(*run));
    switch (c.way) {
      case Way::kCloseButton:
        run->Click(IDC_CLOSE);
        break;
      case Way::kCloseBox:
        PostMessageW(run->Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
      case Way::kAltF4:
        PressAltF4();
        break;
      case Way::kSearch:
        run->Click(IDC_SEARCH);
        break;
    }
    if (c.way == Way::kSearch) {
      // The rows go with the search's start and come back with its replies.
      EXPECT_TRUE(
          WaitUntil([&] { return !Idle(*run) || RowCount(*run) == 0; }, std::chrono::seconds(10)));
      EXPECT_EQ(nullptr, run->WaitForBox(std::chrono::milliseconds(0)));
      ASSERT_TRUE(WaitUntil([&] { return Idle(*run) && RowCount(*run) == ExpectedDevices(); }));
      EXPECT_EQ(nullptr, run->WaitForBox(std::chrono::milliseconds(0)));
    } else {
      EXPECT_TRUE(run->Ended(std::chrono::seconds(30)));
    }
  }
}

TEST_F(LabNameTest, AnUntouchedNameGoesBackAsTheDevicesOwnBytes) {
  struct Case {
    const char* what;
    const char* mac;
    std::string newIp;
    std::string expected;  // as the log holds it
  };
  const Case cases[] = {
      {"a byte the code page cannot hold", kLatinNameMac, "10.78.1.33",
       R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"Caf\xE9","DHCP":"Off",)"
       R"("IP":"10.78.1.33","SUBNET":"255.255.0.0","GATEWAY":"10.78.255.254",)"
       R"("MAC":"00-1B-2C-13-00-04"}})"},
      {"a long name the user did not change", kLongNameMac, "10.77.1.66",
       R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"LONGNAME1234","DHCP":"Off",)"
       R"("IP":"10.77.1.66","SUBNET":"255.255.0.0","GATEWAY":"10.77.255.254",)"
       R"("MAC":"00-1B-2C-13-00-02"}})"},
      {"a locked model's long name", kLockedLongNameMac, "10.77.1.77",
       R"({"Function":"SetNetworkInfo","Params":{"DeviceName":"LOCKEDNAME12","DHCP":"Off",)"
       R"("IP":"10.77.1.77","SUBNET":"255.255.0.0","GATEWAY":"255.255.255.255",)"
       R"("MAC":"00-1B-2C-13-00-03"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int row = RowOfMac(c.mac);
    ASSERT_GE(row, 0);
    SelectRow(row);
    if (c.mac == kLatinNameMac) {
      // Otherwise this would test nothing: the field gives other bytes back.
      EXPECT_NE("Caf\xE9", NameFieldBytes(*run));
    }
    ReAddressSelectedDevice(c.newIp);
    const std::vector<std::string> requests = SetRequestsFor(DeviceMac(c.mac));
    ASSERT_FALSE(requests.empty());
    for (const std::string& request : requests) {
      EXPECT_EQ(c.expected, request);
    }
  }
}

}  // namespace
}  // namespace netlaro::testing
