#include "shell/win32/netlaro_dlg.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "devicelist/column_sort.h"
#include "devicelist/editor_fill.h"
#include "devicelist/list_columns.h"
#include "discovery/fixed_text.h"
#include "discovery/interface_table.h"
#include "settings/device_settings_command.h"
#include "shell/cell_text_forms.h"
#include "shell/editor_settings.h"
#include "shell/mark_texts.h"
#include "shell/resources/control_ids.h"
#include "shell/win32/about_dlg.h"
#include "shell/win32/wide_text.h"
#include "shell/window_layout.h"

namespace netlaro::shell::windows {
namespace {

// The controls the texts are set on, in the order they are set, and their texts.
struct ControlText {
  int id;
  text::MessageId text;
};
constexpr std::array<ControlText, 10> kControlTexts{{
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
}};

// A row whose device cannot be reached as listed: dark red text on a pale tint.
constexpr COLORREF kOutOfReachText = RGB(176, 0, 0);
constexpr COLORREF kOutOfReachTint = RGB(255, 228, 228);

ControlRect AsControlRect(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The system's sockets, whose waits let the window answer its messages while
// the Setting command waits for a device.
class AnsweringSockets final : public platform::UdpSocketFactory {
 public:
  explicit AnsweringSockets(platform::UdpSocketFactory& real) : real_(real) {}

  std::unique_ptr<platform::UdpSocket> CreateUdpSocket() override {
    return real_.CreateUdpSocket();
  }
  int LastCreateError() const override { return real_.LastCreateError(); }

  bool WaitForDatagram(std::span<platform::UdpSocket* const> sockets,
                       std::uint32_t timeoutMilliseconds) override {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
      const ULONGLONG elapsed = GetTickCount64() - start;
      const std::uint32_t left = elapsed >= timeoutMilliseconds
                                     ? 0
                                     : timeoutMilliseconds - static_cast<std::uint32_t>(elapsed);
      if (real_.WaitForDatagram(sockets, std::min(left, kSlice)) || left <= kSlice) {
        return true;
      }
      AnswerWaitingMessages();
    }
  }

 private:
  static constexpr std::uint32_t kSlice = 20;

  static void AnswerWaitingMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      if (message.message == WM_QUIT) {
        // For the modal loop, once the command is over.
        PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  platform::UdpSocketFactory& real_;
};

}  // namespace

CNetlaroDlg::CNetlaroDlg(MainWindowServices& services)
    : Dialog(IDD_NETLARO_DIALOG, services.programFile),
      services_(services),
      icon_(
          static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                        IMAGE_ICON, 0, 0, LR_DEFAULTSIZE))) {}

CNetlaroDlg::~CNetlaroDlg() {
  // The window waits for the worker before it goes; this is for a window
  // that was never created.
  if (searchWorker_) {
    discovery::CancelSearch(state_);
    WaitForSingleObject(searchWorker_.get(), INFINITE);
  }
}

void CNetlaroDlg::OnAttachControls() {
  list_.Attach(Item(IDC_DEVICE_LIST));
  // Written cells report their row, as a list that keeps its own texts does.
  list_.OnCellTextChanged([this](int row) { OnDeviceListItemChanged(row); });
  statusLine_.Attach(Item(IDC_STATUS_LINE));
  editor_.Attach();
}

bool CNetlaroDlg::OnInitDialog() {
  language_ = text::DetectUiLanguage(services_.locale);
  AddAboutMenuItem();
  SetIcons();
  if (!StartWindowSockets()) {
    return false;
  }
  SetUpDeviceList();
  SetControlTexts();
  editor_.Clear();
  MoveWindow(Handle(), 0, 0, preset_.width, preset_.height, TRUE);
  UpdateData(false);
  return true;
}

void CNetlaroDlg::AddAboutMenuItem() {
  if (HMENU systemMenu = GetSystemMenu(Handle(), FALSE)) {
    const std::string_view about = text::GetMessageText(text::kMsgAboutMenuItem, language_);
    if (!about.empty()) {
      AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, Utf8ToWide(about).c_str());
    }
  }
}

void CNetlaroDlg::SetIcons() {
  SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
  SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_.get()));
}

bool CNetlaroDlg::StartWindowSockets() {
  sockets_ = services_.startSockets();
  if (!sockets_ || !sockets_->Started()) {
    sockets_.reset();
    ShowWarning(text::kMsgWinsockInitFailed);
    return false;
  }
  if (sockets_->Granted() != platform::windows::WinsockSession::Version{2, 0}) {
    ShowWarning(text::kMsgWinsockVersion);
    sockets_.reset();  // the cleanup that undoes this start-up
    return false;
  }
  return true;
}

void CNetlaroDlg::SetUpDeviceList() {
  list_.SetFullRowSelectOnly();
  list_.AddSingleSelection();
  list_.AddInfoTips();
  ChooseWindowSize();
  for (std::size_t column = 0; column < devicelist::kListColumns.size(); ++column) {
    list_.InsertCenteredColumn(
        static_cast<int>(column),
        text::GetMessageText(devicelist::kListColumns[column].header, language_),
        preset_.columnWidths[column]);
  }
  sortState_ = devicelist::UniformSortState(devicelist::SortDirection::NotYet);
}

void CNetlaroDlg::SetControlTexts() {
  for (const ControlText& entry : kControlTexts) {
    ControlWindow(Item(entry.id)).SetUtf8Text(text::GetMessageText(entry.text, language_));
  }
  ControlWindow(Handle()).SetUtf8Text(text::GetMessageText(text::kMsgProductTitle, language_));
  // The hint line stays where the template puts it, over the space the list
  // grows into: while blank it is hidden, so that it covers no rows.
  ShowWindow(Item(IDC_HINT_LINE),
             GetWindowTextLengthW(Item(IDC_HINT_LINE)) == 0 ? SW_HIDE : SW_SHOWNA);
}

void CNetlaroDlg::OnCommand(int notifyCode, int id) {
  if (notifyCode == BN_CLICKED && id == IDC_SEARCH) {
    StartSearch();
  } else if (notifyCode == BN_CLICKED && id == IDC_CANCEL_SEARCH) {
    CancelSearch();
  } else if (notifyCode == BN_CLICKED && id == IDC_SETTING) {
    ChangeDeviceSettings();
  } else if (notifyCode == EN_CHANGE && id == IDC_NAME_EDIT) {
    editor_.FilterTypedName();
  } else if (notifyCode == 0 && (id == IDM_COPY_ROW || id == IDM_COPY_ALL)) {
    CopyRows(id == IDM_COPY_ALL);
  } else if (notifyCode == 0 && id == IDM_OPEN_IN_BROWSER) {
    OpenSelectedInBrowser();
  } else {
    Dialog::OnCommand(notifyCode, id);
  }
}

void CNetlaroDlg::OnOK() {
  // The Setting command is under way (the window answers while it waits for
  // the device): the window closes once it has ended, in a moment.
  if (settingRunning_) {
    closeAfterSetting_ = true;
    return;
  }
  // A search still running is stopped first: its worker owns the interface
  // table until it ends, and must never outlive the window it reports to.
  WaitForSearchWorker();
  discovery::FlushInterfaceArpCaches(state_.interfaces, services_.arp);
  // No data exchange: nothing is kept from the editor, and a long name the
  // user never meant to send must not keep the window open.
  EndModal(IDOK);
}

bool CNetlaroDlg::OnNotify(const NMHDR& header, LRESULT& result) {
  if (header.idFrom == IDC_DEVICE_LIST && header.hwndFrom == list_.Handle()) {
    if (list_.AnswerCellRequest(header, result)) {
      return true;
    }
    const auto& notice = reinterpret_cast<const NMLISTVIEW&>(header);
    if (header.code == LVN_COLUMNCLICK) {
      const RowsRewrite rewrite(*this);
      devicelist::SortOnColumnClick(state_.devices, sortState_, notice.iSubItem, list_);
      return true;
    }
    if (header.code == LVN_ITEMCHANGED) {
      OnDeviceListItemChanged(notice.iItem);
      return true;
    }
    if (header.code == NM_CUSTOMDRAW) {
      // The list's own structure, which the answer is written into.
      result =
          DrawListRow(const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header)));
      return true;
    }
    if (header.code == LVN_GETINFOTIPW) {
      AnswerInfoTip(const_cast<NMLVGETINFOTIPW&>(reinterpret_cast<const NMLVGETINFOTIPW&>(header)));
      return true;
    }
    return false;
  }
  // The list hands its header's notifications on in the form this window
  // takes, the wide one; the byte-string one is taken as well.
  if ((header.code == HDN_DIVIDERDBLCLICKA || header.code == HDN_DIVIDERDBLCLICKW) &&
      header.idFrom == 0 && header.hwndFrom == list_.Header()) {
    const int column = reinterpret_cast<const NMHEADERW&>(header).iItem;
    EnforceMinimumColumnWidth(column);
    // The list sizes the column to its contents itself, possibly after this
    // notification: check again once it has.
    PostMessageW(Handle(), kEnforceColumnWidthMessage, static_cast<WPARAM>(column), 0);
    return true;
  }
  return false;
}

bool CNetlaroDlg::DoDataExchange(DataExchange& exchange) {
  editor_.ExchangeName(exchange);
  return true;
}

CNetlaroDlg::RowsRewrite::RowsRewrite(CNetlaroDlg& dialog)
    : dialog_(dialog), selectedMac_(dialog.SelectedMac()) {
  pause_.emplace(dialog.list_);
  fills_.emplace(dialog.editorFills_, [this](int) { rowsChanged_ = true; });
}

CNetlaroDlg::RowsRewrite::~RowsRewrite() {
  fills_.reset();
  pause_.reset();
  if (rowsChanged_) {
    dialog_.MarkRows();
    dialog_.SelectDeviceByMac(selectedMac_);
  }
}

void CNetlaroDlg::MarkRows() {
  marks_ = devicelist::MarkListedDevices(state_, hostAddresses_);
  InvalidateRect(list_.Handle(), nullptr, FALSE);
}

LRESULT CNetlaroDlg::DrawListRow(NMLVCUSTOMDRAW& draw) const {
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
    return CDRF_NOTIFYITEMDRAW;
  }
  if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) {
    return CDRF_DODEFAULT;
  }
  const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
  if (row >= marks_.size() || !MarksKeepDeviceOutOfReach(marks_[row])) {
    return CDRF_DODEFAULT;
  }
  draw.clrText = kOutOfReachText;
  draw.clrTextBk = kOutOfReachTint;
  return CDRF_NEWFONT;
}

void CNetlaroDlg::AnswerInfoTip(NMLVGETINFOTIPW& tip) const {
  const auto row = static_cast<std::size_t>(tip.iItem);
  if (tip.iItem < 0 || row >= marks_.size() || marks_[row].empty() || tip.pszText == nullptr ||
      tip.cchTextMax <= 0) {
    return;
  }
  const std::wstring reasons = Utf8ToWide(MarkReasons(marks_[row], language_));
  // The list may offer the cell's own text to add to; the reasons replace it.
  const std::size_t copied = std::min(reasons.size(), static_cast<std::size_t>(tip.cchTextMax - 1));
  std::copy_n(reasons.data(), copied, tip.pszText);
  tip.pszText[copied] = L'\0';
}

void CNetlaroDlg::FillEditorFromSelection() {
  devicelist::FillEditorFromRow(state_.devices, list_.RowCount(), list_.SelectedRow(), editor_);
}

std::string CNetlaroDlg::SelectedMac() {
  const int row = list_.SelectedRow();
  return row < 0 ? std::string() : list_.CellText(row, devicelist::kMacColumn);
}

void CNetlaroDlg::SelectDeviceByMac(const std::string& mac) {
  int row = -1;
  for (int candidate = 0; !mac.empty() && candidate < list_.RowCount(); ++candidate) {
    if (list_.CellText(candidate, devicelist::kMacColumn) == mac) {
      row = candidate;
      break;
    }
  }
  selectingDevice_ = true;
  list_.SelectOnly(row);
  selectingDevice_ = false;
  if (row < 0) {
    FillEditorFromSelection();
  }
}

void CNetlaroDlg::OnDeviceListItemChanged(int index) {
  if (selectingDevice_ || editorFills_.Defer(index)) {
    return;
  }
  // The fill reads the row's record. During a search rows change only inside
  // the worker's refresh, which waits for the window, and the list takes no input.
  devicelist::FillEditorFromRow(state_.devices, list_.RowCount(), index, editor_);
}

void CNetlaroDlg::ChangeDeviceSettings() {
  // The length rule warns where a name is sent; the command goes on either way.
  editor_.TakeNameForSetting();
  // The window answers while the device is asked: nothing may start a search
  // then. Search goes first, so that the focus leaving Setting skips it.
  const bool searchWasEnabled = IsWindowEnabled(Item(IDC_SEARCH)) != FALSE;
  (void)DisableKeepingFocus(Item(IDC_SEARCH));
  (void)DisableKeepingFocus(list_.Handle());
  settingFocusMovedTo_ = DisableKeepingFocus(Item(IDC_SETTING));
  settingRunning_ = true;
  RunSettingCommand();
  settingRunning_ = false;
  EnableWindow(Item(IDC_SEARCH), searchWasEnabled ? TRUE : FALSE);
  EnableWindow(Item(IDC_SETTING), TRUE);
  if (!searching_) {
    EnableWindow(list_.Handle(), TRUE);
  }
  // The focus left the button only because it was disabled: it comes back
  // (after a cancelled confirmation, too) unless a refusal put it elsewhere.
  const HWND focus = GetFocus();
  if (settingFocusMovedTo_ != nullptr &&
      (focus == settingFocusMovedTo_ || (focus == nullptr && GetActiveWindow() == Handle()))) {
    MoveFocusTo(Item(IDC_SETTING));
  }
  settingFocusMovedTo_ = nullptr;
  if (closeAfterSetting_) {
    closeAfterSetting_ = false;
    OnOK();
  }
}

HWND CNetlaroDlg::DisableKeepingFocus(HWND control) {
  HWND focus = GetFocus();
  HWND movedTo = nullptr;
  if (focus != nullptr && (focus == control || IsChild(control, focus) != FALSE)) {
    HWND next = GetNextDlgTabItem(Handle(), control, FALSE);
    if (next != nullptr && next != control) {
      MoveFocusTo(next);
      movedTo = next;
    }
  }
  EnableWindow(control, FALSE);
  return movedTo;
}

void CNetlaroDlg::MoveFocusTo(HWND control) {
  // The dialog's own way, which also moves the default-button border.
  SendMessageW(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void CNetlaroDlg::RunSettingCommand() {
  const int row = list_.SelectedRow();
  if (row < 0) {
    ShowWarning(text::kMsgChooseDevice);
    return;
  }
  const EditorSettings values = SettingsFromEditor(EditorReading{
      editor_.DeviceNameText(), editor_.ReadAddressField(devicelist::AddressField::Ip),
      editor_.ReadAddressField(devicelist::AddressField::Subnet),
      editor_.ReadAddressField(devicelist::AddressField::Gateway)});
  if (!values.settings) {
    ShowWarning(values.failure);
    return;
  }
  if (row >= state_.devices.count) {
    // The list showed a row the table does not hold; nothing to send to.
    ShowWarning(text::kMsgChooseDevice);
    return;
  }
  const discovery::DeviceRecord target = state_.devices.records[static_cast<std::size_t>(row)];
  std::vector<platform::Ipv4Address> pcAddresses;
  for (const discovery::LocalInterface& entry : discovery::UsableInterfaces(state_.interfaces)) {
    pcAddresses.push_back(entry.address);
  }
  AnsweringSockets sockets(services_.sockets);
  settings::SettingsCommandContext context{
      state_.devices,
      state_.interfaces,
      std::move(pcAddresses),
      services_.arp,
      sockets,
      services_.clock,
      services_.diagnostics,
      language_,
      settings::ExchangePolicy{
          .pinAfterConfirmationOnly = false, .freshLook = true, .verify = true}};
  const settings::SettingResult result =
      settings::ChangeDeviceSettings(context, target, *values.settings, *this);
  RewriteRowsAfterSetting(row, result);
  if (result.outcome == settings::SettingOutcome::ChangedSinceSearch) {
    ShowWarning(text::kMsgChangedSinceSearch);
  } else if (result.outcome == settings::SettingOutcome::NotVerified) {
    ShowNotVerified(result);
  }
}

void CNetlaroDlg::RewriteRowsAfterSetting(int row, const settings::SettingResult& result) {
  if (!result.device || row < 0 || row >= state_.devices.count) {
    return;
  }
  const discovery::DeviceRecord& device = *result.device;
  discovery::UpdateDeviceRecord(
      state_.devices, row, discovery::StoredText(device.deviceName),
      discovery::StoredText(device.dhcp), discovery::StoredText(device.ip),
      discovery::StoredText(device.subnet), discovery::StoredText(device.gateway));
  // The list and the editor take the rewrite once.
  const RowsRewrite rewrite(*this);
  devicelist::RewriteDeviceRows(state_.devices, list_);
}

void CNetlaroDlg::ShowNotVerified(const settings::SettingResult& result) {
  std::string message;
  if (!result.device) {
    message = text::GetMessageText(text::kMsgNotVerifiedSilent, language_);
  } else {
    message = text::GetMessageText(text::kMsgNotVerifiedValues, language_);
    message += '\r';
    const discovery::DeviceRecord& device = *result.device;
    for (const text::MessageId label : result.differing) {
      std::string value;
      switch (label) {
        case text::kMsgColumnDeviceName:
          value = ShownDeviceText(discovery::StoredText(device.deviceName));
          break;
        case text::kMsgColumnDhcp:
          value = ShownDeviceText(discovery::StoredText(device.dhcp));
          break;
        case text::kMsgColumnIp:
          value = ShownDeviceText(discovery::StoredText(device.ip));
          break;
        case text::kMsgColumnSubnet:
          value = ShownDeviceText(discovery::StoredText(device.subnet));
          break;
        default:
          value = ShownDeviceText(discovery::StoredText(device.gateway));
          break;
      }
      message += "\r\t";
      message += text::GetMessageText(label, language_);
      message += ": ";
      message += value;
    }
  }
  ShowMessageBox(message, text::GetMessageText(text::kMsgProductTitle, language_),
                 MB_OK | MB_ICONWARNING);
}

bool CNetlaroDlg::SendDespiteClash(const settings::AddressClash& clash) {
  std::string message;
  if (clash.with == settings::AddressClash::With::ThisPc) {
    message = text::GetMessageText(text::kMsgClashWithThisPc, language_);
  } else {
    message = text::GetMessageText(text::kMsgClashWithDevice, language_);
    message += '\r';
    const auto line = [&](text::MessageId label, std::string_view bytes) {
      message += "\r\t";
      message += text::GetMessageText(label, language_);
      message += ": ";
      message += ShownDeviceText(bytes);
    };
    line(text::kMsgColumnModel, discovery::StoredText(clash.device.model));
    line(text::kMsgColumnDeviceName, discovery::StoredText(clash.device.deviceName));
    message += "\r\t";
    message += text::GetMessageText(text::kMsgColumnMac, language_);
    message += ": ";
    message += ShownMac(discovery::StoredText(clash.device.mac));
  }
  message += "\r\r";
  message += text::GetMessageText(text::kMsgSendAnyway, language_);
  // No is the default: a press of Enter sends nothing.
  return ShowMessageBox(message, text::GetMessageText(text::kMsgProductTitle, language_),
                        MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

std::string CNetlaroDlg::ShownMac(std::string_view mac) {
  // As the list's MAC column shows it.
  discovery::DeviceRecord record{};
  discovery::StoreText(record.mac, mac);
  return ShownDeviceText(devicelist::kListColumns[3].cellText(record, 0));
}

std::string CNetlaroDlg::ShownDeviceText(std::string_view bytes) {
  // As the list shows a device's texts: through the system's code page.
  return WideToUtf8(ToWide(bytes, CP_ACP));
}

bool CNetlaroDlg::Confirm(std::string_view text) {
  return ShowMessageBox(text, text::GetMessageText(text::kMsgProductTitle, language_),
                        MB_OKCANCEL) == IDOK;
}

bool CNetlaroDlg::PreTranslateMessage(const MSG& message) {
  // Ctrl+C in the list copies the selected row.
  if (message.message == WM_KEYDOWN && message.wParam == 'C' && message.hwnd == list_.Handle() &&
      GetKeyState(VK_CONTROL) < 0) {
    CopyRows(false);
    return true;
  }
  const bool ours = message.hwnd == Handle() || IsChild(Handle(), message.hwnd);
  return ours && message.message == WM_KEYDOWN &&
         (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE);
}

bool CNetlaroDlg::OnSysCommand(UINT command) {
  if (command != IDM_ABOUTBOX) {
    return false;
  }
  CAboutDlg about(Program(), language_);
  about.RunModal(Handle());
  return true;
}

void CNetlaroDlg::OnSize(UINT /*type*/, int cx, int cy) {
  LayOutControls(cx, cy);
}

bool CNetlaroDlg::OnGetMinMaxInfo(MINMAXINFO& info) {
  info.ptMinTrackSize = POINT{preset_.width, preset_.height};
  return true;
}

void CNetlaroDlg::OnDestroy() {
  // Whatever ends the window, no worker may outlive it: it reports to it.
  WaitForSearchWorker();
}

bool CNetlaroDlg::OnAppMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case kRefreshDeviceListMessage:
      OnRefreshDeviceList();
      return true;
    case kDeviceTableClearedMessage:
      OnDeviceTableCleared();
      return true;
    case kSearchRunningMessage:
      OnSearchRunning(wParam != 0);
      return true;
    case kEnforceColumnWidthMessage:
      EnforceMinimumColumnWidth(static_cast<int>(wParam));
      return true;
    default:
      return false;
  }
}

void CNetlaroDlg::LayOutControls(int cx, int cy) {
  if (list_.Handle() == nullptr) {
    return;
  }
  const auto rectOf = [this](int id) { return AsControlRect(ClientRectOf(Item(id))); };
  const ControlRects current{
      rectOf(IDC_DEVICE_LIST),   rectOf(IDC_SEARCH),       rectOf(IDC_CANCEL_SEARCH),
      rectOf(IDC_NAME_LABEL),    rectOf(IDC_NAME_EDIT),    rectOf(IDC_IP_LABEL),
      rectOf(IDC_IP_ADDRESS),    rectOf(IDC_SUBNET_LABEL), rectOf(IDC_SUBNET_MASK),
      rectOf(IDC_GATEWAY_LABEL), rectOf(IDC_GATEWAY),      rectOf(IDC_SETTING),
      rectOf(IDC_STATUS_LINE),   rectOf(IDC_CLOSE),
  };
  for (const ControlPlacement& placement : shell::LayOutControls(cx, cy, current)) {
    MoveWindow(Item(placement.id), placement.rect.left, placement.rect.top, placement.rect.width,
               placement.rect.height, TRUE);
  }
  // The children too: the dialog's own erase paints over them (it does not
  // clip them), and they must show again on top.
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CNetlaroDlg::ChooseWindowSize() {
  preset_ = ChooseSizePreset(ClientRectOf(Item(IDC_CLOSE)).bottom);
  columnMinimums_ = ColumnMinimums(HeaderTextWidths());
  // As the window opens, a cell of fixed form (a MAC address, an address) is
  // never cut either; a divider double-click may still narrow to the header.
  preset_.columnWidths =
      WidthsAtLeast(WidthsAtLeast(preset_.columnWidths, columnMinimums_), FixedFormTextWidths());
  const SIZE needed = OuterSizeNeeded(preset_.columnWidths);
  preset_.width = std::max(preset_.width, static_cast<int>(needed.cx));
  preset_.height = std::max(preset_.height, static_cast<int>(needed.cy));
}

ColumnWidths CNetlaroDlg::HeaderTextWidths() const {
  // The header's own margins on both sides of its text, with room to spare.
  const int margins = ScaledPixels(16);
  ColumnWidths widths{};
  for (std::size_t column = 0; column < devicelist::kListColumns.size(); ++column) {
    widths[column] =
        list_.TextWidth(text::GetMessageText(devicelist::kListColumns[column].header, language_)) +
        margins;
  }
  return widths;
}

ColumnWidths CNetlaroDlg::FixedFormTextWidths() const {
  // A cell's margins on both sides of its text, as for the header.
  const int margins = ScaledPixels(16);
  ColumnWidths widths{};
  for (std::size_t column = 0; column < widths.size(); ++column) {
    for (const std::string& text : FixedFormCellTexts(static_cast<int>(column))) {
      widths[column] = std::max(widths[column], list_.TextWidth(text) + margins);
    }
  }
  return widths;
}

SIZE CNetlaroDlg::OuterSizeNeeded(const ColumnWidths& columnWidths) const {
  int columns = 0;
  for (const int width : columnWidths) {
    columns += width;
  }
  // The list at its laid-out place, wide enough for every column and its
  // vertical scroll bar; the column of controls at its width beside it, as
  // LayOutControls places it; the Close button above the bottom edge by the
  // margin the smallest window leaves.
  const RECT ip = ClientRectOf(Item(IDC_IP_ADDRESS));
  const RECT close = ClientRectOf(Item(IDC_CLOSE));
  const int listWidth = columns + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE);
  RECT client{0, 0, kListLeft + listWidth + kListToControls + (ip.right - ip.left) + kRightMargin,
              close.bottom + ScaledPixels(20)};
  AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)));
  return SIZE{client.right - client.left, client.bottom - client.top};
}

int CNetlaroDlg::ScaledPixels(int pixelsAt96Dpi) const {
  HDC dc = GetDC(Handle());
  const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc != nullptr) {
    ReleaseDC(Handle(), dc);
  }
  return MulDiv(pixelsAt96Dpi, dpi, 96);
}

void CNetlaroDlg::EnforceMinimumColumnWidth(int column) {
  if (!devicelist::IsListColumn(column)) {
    return;
  }
  const int width = list_.ColumnWidth(column);
  const int wanted = WidthAtLeastMinimum(columnMinimums_, column, width);
  if (wanted != width) {
    list_.SetColumnWidth(column, wanted);
  }
}

bool CNetlaroDlg::OnPaint() {
  if (!IsIconic(Handle())) {
    return false;
  }
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(Handle(), &paint);
  SendMessageW(Handle(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  const int iconWidth = GetSystemMetrics(SM_CXICON);
  const int iconHeight = GetSystemMetrics(SM_CYICON);
  RECT client{};
  GetClientRect(Handle(), &client);
  const int x = (client.right - client.left - iconWidth + 1) / 2;
  const int y = (client.bottom - client.top - iconHeight + 1) / 2;
  DrawIcon(dc, x, y, icon_.get());
  EndPaint(Handle(), &paint);
  return true;
}

void CNetlaroDlg::ShowWarning(text::MessageId id) {
  ShowMessageBox(text::GetMessageText(id, language_),
                 text::GetMessageText(text::kMsgProductTitle, language_), MB_OK | MB_ICONWARNING);
}

}  // namespace netlaro::shell::windows
