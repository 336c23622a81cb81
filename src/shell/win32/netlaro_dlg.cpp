#include "shell/win32/netlaro_dlg.h"

#include <process.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "devicelist/column_sort.h"
#include "devicelist/editor_fields.h"
#include "devicelist/editor_fill.h"
#include "devicelist/name_filter.h"
#include "settings/device_settings_command.h"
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

ControlRect AsControlRect(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

CNetlaroDlg::CNetlaroDlg(MainWindowServices& services)
    : Dialog(IDD_NETLARO_DIALOG),
      services_(services),
      icon_(
          static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                        IMAGE_ICON, 0, 0, LR_DEFAULTSIZE))),
      language_(text::CurrentUiLanguage()) {
  language_ = text::kEnglish;
}

CNetlaroDlg::~CNetlaroDlg() {
  // The window waits for the worker before it goes; this is for a window
  // that was never created.
  if (searchWorker_) {
    discovery::CancelSearch(state_);
    WaitForSingleObject(searchWorker_.get(), INFINITE);
  }
}

void CNetlaroDlg::RefreshDeviceList() {
  SendMessageW(Handle(), kRefreshDeviceListMessage, 0, 0);
}

void CNetlaroDlg::DeleteAllRows() {
  SendMessageW(Handle(), kDeleteAllRowsMessage, 0, 0);
}

void CNetlaroDlg::SetSearching(bool searching) {
  SendMessageW(Handle(), kSetSearchingMessage, searching ? 1 : 0, 0);
}

void CNetlaroDlg::OnAttachControls() {
  list_.Attach(Item(IDC_DEVICE_LIST));
  // Written cells report their row, as a list that keeps its own texts does.
  list_.OnCellTextChanged([this](int row) { OnDeviceListItemChanged(row); });
  statusLine_.Attach(Item(IDC_STATUS_LINE));
  nameField_.Attach(Item(IDC_NAME_EDIT));
  ipField_.Attach(Item(IDC_IP_ADDRESS));
  subnetField_.Attach(Item(IDC_SUBNET_MASK));
  gatewayField_.Attach(Item(IDC_GATEWAY));
}

bool CNetlaroDlg::OnInitDialog() {
  text::DetectUiLanguage(services_.locale);

  if (HMENU systemMenu = GetSystemMenu(Handle(), FALSE)) {
    const std::string_view about = text::GetMessageText(text::kMsgAboutMenuItem, language_);
    if (!about.empty()) {
      AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, Utf8ToWide(about).c_str());
    }
  }
  SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
  SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_.get()));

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

  list_.SetFullRowSelectOnly();
  list_.AddSingleSelection();
  ChooseWindowSize();
  for (std::size_t column = 0; column < devicelist::kListColumns.size(); ++column) {
    list_.InsertCenteredColumn(
        static_cast<int>(column),
        text::GetMessageText(devicelist::kListColumns[column].header, language_),
        preset_.columnWidths[column]);
  }
  sortState_ = devicelist::UniformSortState(devicelist::SortDirection::NotYet);
  for (const ControlText& entry : kControlTexts) {
    SetWindowTextW(Item(entry.id), Utf8ToWide(text::GetMessageText(entry.text, language_)).c_str());
  }
  SetWindowTextW(Handle(),
                 Utf8ToWide(text::GetMessageText(text::kMsgProductTitle, language_)).c_str());
  // The hint line stays where the template puts it, over the space the list
  // grows into: while blank it is hidden, so that it covers no rows.
  ShowWindow(Item(IDC_HINT_LINE),
             GetWindowTextLengthW(Item(IDC_HINT_LINE)) == 0 ? SW_HIDE : SW_SHOWNA);
  deviceName_.clear();
  ipField_.Clear();
  subnetField_.Clear();
  gatewayField_.Clear();
  MoveWindow(Handle(), 0, 0, preset_.width, preset_.height, TRUE);
  UpdateData(false);
  return true;
}

void CNetlaroDlg::OnCommand(int notifyCode, int id) {
  if (notifyCode == BN_CLICKED && id == IDC_SEARCH) {
    StartSearch();
  } else if (notifyCode == BN_CLICKED && id == IDC_CANCEL_SEARCH) {
    CancelSearch();
  } else if (notifyCode == BN_CLICKED && id == IDC_SETTING) {
    ChangeDeviceSettings();
  } else if (notifyCode == EN_CHANGE && id == IDC_NAME_EDIT) {
    OnNameEditChange();
  } else {
    Dialog::OnCommand(notifyCode, id);
  }
}

void CNetlaroDlg::OnOK() {
  // A search still running is stopped first: its worker owns the interface
  // table until it ends, and must never outlive the window it reports to.
  WaitForSearchWorker();
  discovery::FlushInterfaceArpCaches(state_.interfaces, services_.search.arp);
  // No data exchange: nothing is kept from the editor, and a long name the
  // user never meant to send must not keep the window open.
  EndModal(IDOK);
}

LRESULT CNetlaroDlg::OnNotify(const NMHDR& header) {
  if (header.idFrom == IDC_DEVICE_LIST && header.hwndFrom == list_.Handle()) {
    LRESULT answer = 0;
    if (list_.AnswerCellRequest(header, answer)) {
      return answer;
    }
    const auto& notice = reinterpret_cast<const NMLISTVIEW&>(header);
    if (header.code == LVN_COLUMNCLICK) {
      const ListViewControl::RedrawPause pause(list_);
      const auto fills = HoldEditorFills();
      devicelist::SortOnColumnClick(state_.devices, sortState_, notice.iSubItem, list_);
    } else if (header.code == LVN_ITEMCHANGED) {
      OnDeviceListItemChanged(notice.iItem);
    }
    return 0;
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
  }
  return 0;
}

bool CNetlaroDlg::DoDataExchange(DataExchange& exchange) {
  if (!exchange.FromControls()) {
    devicelist::ExchangeNameTowardsField(deviceName_, nameField_);
    shownName_ = {deviceName_, nameField_.ShownText()};
    return true;
  }
  // Never refused here: the length rule is the Setting command's, so that a
  // long name in the field blocks neither Search nor Close.
  deviceName_ = devicelist::NameFromField(shownName_, nameField_.ShownText(), nameField_.Text(),
                                          nameField_.Editable());
  return true;
}

devicelist::EditorFillHold::Scope CNetlaroDlg::HoldEditorFills() {
  return {editorFills_, [this](int) { FillEditorFromSelection(); }};
}

void CNetlaroDlg::FillEditorFromSelection() {
  devicelist::FillEditorFromRow(list_, list_.SelectedRow(), *this);
}

void CNetlaroDlg::OnDeviceListItemChanged(int index) {
  if (editorFills_.Defer(index)) {
    return;
  }
  devicelist::FillEditorFromRow(list_, index, *this);
}

void CNetlaroDlg::OnNameEditChange() {
  const auto filtered = devicelist::FilterNameEditText(
      nameField_.TypedBytes(), [](unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; });
  if (filtered) {
    nameField_.SetText(*filtered);
    nameField_.PutCaretAtEnd();
  }
}

void CNetlaroDlg::ChangeDeviceSettings() {
  settings::SettingsCommandContext context{state_.devices,
                                           state_.interfaces,
                                           list_,
                                           services_.search.arp,
                                           services_.search.sockets,
                                           services_.search.clock,
                                           services_.search.diagnostics,
                                           language_};
  // A success rewrites every row; the list and the editor take it once.
  const ListViewControl::RedrawPause pause(list_);
  const auto fills = HoldEditorFills();
  (void)settings::ChangeDeviceSettings(context, *this, *this);
}

AddressFieldControl& CNetlaroDlg::AddressFieldOf(devicelist::AddressField field) {
  switch (field) {
    case devicelist::AddressField::Ip:
      return ipField_;
    case devicelist::AddressField::Subnet:
      return subnetField_;
    case devicelist::AddressField::Gateway:
      break;
  }
  return gatewayField_;
}

void CNetlaroDlg::EnableNameField(bool enabled) {
  EnableWindow(nameField_.Handle(), enabled ? TRUE : FALSE);
}

void CNetlaroDlg::SetAddressField(devicelist::AddressField field, std::uint32_t address) {
  AddressFieldOf(field).SetAddress(address);
}

void CNetlaroDlg::ClearAddressField(devicelist::AddressField field) {
  AddressFieldOf(field).Clear();
}

void CNetlaroDlg::BeginSettingCommand() {
  (void)UpdateData(true);
  // The length rule warns where a name is sent; the command goes on either
  // way. A name field the user cannot edit gets no warning to act on.
  if (nameField_.Editable()) {
    if (const auto warning = devicelist::NameLengthWarning(deviceName_)) {
      (void)DataExchange(*this, true).Refuse(IDC_NAME_EDIT, *warning);
    }
  }
  EnableWindow(Item(IDC_SETTING), FALSE);
  EnableWindow(list_.Handle(), FALSE);
}

void CNetlaroDlg::EndSettingCommand() {
  EnableWindow(Item(IDC_SETTING), TRUE);
  if (!searching_) {
    EnableWindow(list_.Handle(), TRUE);
  }
}

std::optional<int> CNetlaroDlg::SelectedRow() {
  const int row = list_.SelectedRow();
  return row < 0 ? std::nullopt : std::optional<int>(row);
}

settings::AddressFieldReading CNetlaroDlg::ReadAddressField(devicelist::AddressField field) {
  DWORD address = 0;
  const int parts = AddressFieldOf(field).Read(address);
  return {parts, static_cast<std::uint32_t>(address)};
}

bool CNetlaroDlg::Confirm(std::string_view text) {
  return ShowMessageBox(text, text::GetMessageText(text::kMsgProductTitle, language_),
                        MB_OKCANCEL) == IDOK;
}

bool CNetlaroDlg::PreTranslateMessage(const MSG& message) {
  const bool ours = message.hwnd == Handle() || IsChild(Handle(), message.hwnd);
  return ours && message.message == WM_KEYDOWN &&
         (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE);
}

bool CNetlaroDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.RunModal(Handle());
        result = TRUE;
        return true;
      }
      return false;
    case WM_PAINT:
      if (!IsIconic(Handle())) {
        return false;
      }
      result = PaintIconic() ? TRUE : FALSE;
      return true;
    case WM_QUERYDRAGICON:
      result = reinterpret_cast<INT_PTR>(icon_.get());
      return true;
    case WM_SIZE:
      LayOutControls(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      result = FALSE;  // and the dialog's own handling
      return true;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = POINT{preset_.width, preset_.height};
      result = TRUE;
      return true;
    }
    case kRefreshDeviceListMessage: {
      const ListViewControl::RedrawPause pause(list_);
      const auto fills = HoldEditorFills();
      devicelist::RefreshDeviceList(state_.devices, list_, statusLine_, language_, sortState_);
      result = TRUE;
      return true;
    }
    case kDeleteAllRowsMessage:
      list_.DeleteAllRows();
      result = TRUE;
      return true;
    case kSetSearchingMessage: {
      const bool searching = wParam != 0;
      searching_ = searching;
      EnableWindow(Item(IDC_SEARCH), searching ? FALSE : TRUE);
      EnableWindow(Item(IDC_CANCEL_SEARCH), searching ? TRUE : FALSE);
      EnableWindow(list_.Handle(), searching ? FALSE : TRUE);
      result = TRUE;
      return true;
    }
    case WM_DESTROY:
      // Whatever ends the window, no worker may outlive it: it reports to it.
      WaitForSearchWorker();
      return false;
    case kEnforceColumnWidthMessage:
      EnforceMinimumColumnWidth(static_cast<int>(wParam));
      result = TRUE;
      return true;
    default:
      return false;
  }
}

void CNetlaroDlg::StartSearch() {
  (void)UpdateData(true);
  // The last worker has sent its last request already (Search was disabled
  // until then); collect its thread.
  WaitForSearchWorker();
  if (discovery::StartSearch(state_, services_.search, *this) ==
      discovery::StartOutcome::SocketCreationFailed) {
    // The device table is empty now: no row may still show one of its devices.
    list_.DeleteAllRows();
    statusLine_.SetText("");
    FillEditorFromSelection();
    ShowWarning(text::kMsgWinsockVersion);
    return;
  }
  const std::uintptr_t thread =
      _beginthreadex(nullptr, 0, &CNetlaroDlg::SearchWorkerMain, this, 0, nullptr);
  if (thread == 0) {
    discovery::AbandonSearch(state_, *this);
    return;
  }
  searchWorker_.reset(reinterpret_cast<HANDLE>(thread));
}

void CNetlaroDlg::CancelSearch() {
  discovery::CancelSearch(state_);
}

unsigned __stdcall CNetlaroDlg::SearchWorkerMain(void* dialog) {
  auto& self = *static_cast<CNetlaroDlg*>(dialog);
  try {
    discovery::SearchWorker(self.state_, self.services_.search, self);
  } catch (...) {
    // Nothing to report to; the controls go back to idle so the user can search again.
    discovery::AbandonSearch(self.state_, self);
  }
  return 0;
}

void CNetlaroDlg::WaitForSearchWorker() {
  if (!searchWorker_) {
    return;
  }
  discovery::CancelSearch(state_);
  HANDLE worker = searchWorker_.get();
  // The worker waits for the window thread at each of its requests: answer
  // them until it has ended.
  while (MsgWaitForMultipleObjects(1, &worker, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  searchWorker_.reset();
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
  preset_.columnWidths = WidthsAtLeast(preset_.columnWidths, columnMinimums_);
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

bool CNetlaroDlg::PaintIconic() {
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
