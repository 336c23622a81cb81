// The marks the command line computes, on the window's rows: a device that
// shares its address with another and one on this PC's address are drawn
// apart and say why; the status line says when devices clash. Run against
// the devices of mark_devices.csv (window_lab_marks).
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "devicelist/device_list.h"
#include "lab_window.h"
#include "shell/resources/control_ids.h"
#include "shell/win32/wide_text.h"

namespace netlaro::testing {
namespace {

class LabMarksTest : public LabListTest {
 protected:
  // The text colour the window gives a row as the list paints it; CLR_DEFAULT
  // when it leaves the row as it is.
  COLORREF RowTextColour(int row) const {
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr.hwndFrom = run->Item(IDC_DEVICE_LIST);
    draw.nmcd.hdr.idFrom = IDC_DEVICE_LIST;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    EXPECT_EQ(CDRF_NOTIFYITEMDRAW, SendMessageW(run->Window(), WM_NOTIFY, IDC_DEVICE_LIST,
                                                reinterpret_cast<LPARAM>(&draw)));
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    draw.clrText = CLR_DEFAULT;
    SendMessageW(run->Window(), WM_NOTIFY, IDC_DEVICE_LIST, reinterpret_cast<LPARAM>(&draw));
    return draw.clrText;
  }

  // The row's tooltip text, as the list asks the window for it.
  std::string RowTip(int row) const {
    std::array<wchar_t, 512> buffer{};
    NMLVGETINFOTIPW tip{};
    tip.hdr.hwndFrom = run->Item(IDC_DEVICE_LIST);
    tip.hdr.idFrom = IDC_DEVICE_LIST;
    tip.hdr.code = LVN_GETINFOTIPW;
    tip.pszText = buffer.data();
    tip.cchTextMax = static_cast<int>(buffer.size());
    tip.iItem = row;
    SendMessageW(run->Window(), WM_NOTIFY, IDC_DEVICE_LIST, reinterpret_cast<LPARAM>(&tip));
    return shell::windows::WideToUtf8(buffer.data());
  }
};

TEST_F(LabMarksTest, DevicesOutOfReachAreDrawnApartAndSayWhy) {
  const bool japanese = ExpectedLanguage() == text::kJapanese;
  const std::string clash = japanese ? "別の機器が同じ IP アドレスを使っています。"
                                     : "Another device uses the same IP address.";
  const std::string onPc = japanese ? "この PC の IP アドレスを使っています。"
                                    : "The device uses an IP address of this PC.";
  struct Case {
    const char* mac;
    bool apart;
    std::string tip;
  };
  const Case cases[] = {
      {"00:1B:2C:23:00:01", false, ""},
      {"00:1B:2C:23:00:02", true, clash},
      {"00:1B:2C:23:00:03", true, onPc},
      {"00:1B:2C:23:00:04", true, clash},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mac);
    const int row = RowOfMac(c.mac);
    ASSERT_GE(row, 0);
    const COLORREF colour = RowTextColour(row);
    if (c.apart) {
      EXPECT_NE(CLR_DEFAULT, colour);
    } else {
      EXPECT_EQ(CLR_DEFAULT, colour);
    }
    EXPECT_EQ(c.tip, RowTip(row));
  }
  const std::string sentence =
      japanese ? " 2 台が同じアドレスを使っています。" : " 2 devices share an address.";
  EXPECT_EQ(devicelist::DeviceCountText(4, ExpectedLanguage()) + sentence,
            WindowTextUtf8(run->Item(IDC_STATUS_LINE)));
  // Every interface heard its devices: no hint about missing ones.
  EXPECT_FALSE(IsWindowVisible(run->Item(IDC_HINT_LINE)));

  // The marks follow the table through a sort: the same devices stay apart.
  ClickHeader(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mac);
    EXPECT_EQ(c.tip, RowTip(RowOfMac(c.mac)));
  }
  SelectRow(RowOfMac("00:1B:2C:23:00:01"));
  if (const char* dir = std::getenv("NETLARO_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
    EXPECT_TRUE(SaveScreenshot(run->Window(),
                               std::string(dir) + (japanese ? "\\main-window-marks-ja.bmp"
                                                            : "\\main-window-marks-en.bmp")));
  }
}

}  // namespace
}  // namespace netlaro::testing
