#include "shell/win32/netlaro_dlg.h"

#include <process.h>

#include "devicelist/device_list.h"
#include "discovery/search_settings.h"
#include "shell/mark_texts.h"
#include "shell/resources/control_ids.h"
#include "shell/search_hint.h"

// The main window's search: the worker thread, its start and its end, and the
// messages that carry the worker's requests to the window thread.
namespace netlaro::shell::windows {

void CNetlaroDlg::RefreshDeviceList() {
  SendMessageW(Handle(), kRefreshDeviceListMessage, 0, 0);
}

void CNetlaroDlg::DeviceTableCleared() {
  SendMessageW(Handle(), kDeviceTableClearedMessage, 0, 0);
}

void CNetlaroDlg::SearchBegan() {
  SendMessageW(Handle(), kSearchRunningMessage, 1, 0);
}

void CNetlaroDlg::SearchEnded() {
  SendMessageW(Handle(), kSearchRunningMessage, 0, 0);
}

void CNetlaroDlg::OnRefreshDeviceList() {
  {
    const RowsRewrite rewrite(*this);
    devicelist::RefreshDeviceList(state_.devices, list_, statusLine_, language_, sortState_);
  }
  // The count says how many; one sentence more says when devices clash.
  const std::string sentence = MarksSentence(marks_, language_);
  if (!sentence.empty()) {
    statusLine_.SetText(devicelist::DeviceCountText(state_.devices.count, language_) + " " +
                        sentence);
  }
}

void CNetlaroDlg::OnDeviceTableCleared() {
  list_.DeleteAllRows();
  marks_.clear();
}

void CNetlaroDlg::OnSearchRunning(bool searching) {
  searching_ = searching;
  // A disabled control cannot keep the keyboard focus: it moves on first, so
  // that Tab, the arrows and Space keep working without the mouse.
  if (searching) {
    SetHintLine("");
    EnableWindow(Item(IDC_CANCEL_SEARCH), TRUE);
    (void)DisableKeepingFocus(list_.Handle());
    (void)DisableKeepingFocus(Item(IDC_SEARCH));
    return;
  }
  ShowSearchHint();
  HWND focus = GetFocus();
  EnableWindow(Item(IDC_SEARCH), TRUE);
  EnableWindow(list_.Handle(), TRUE);
  // Focus nowhere counts only in the active window: another one's is not ours to take.
  const bool nowhere = focus == nullptr && GetActiveWindow() == Handle();
  if (nowhere || focus == Item(IDC_CANCEL_SEARCH) || focus == Item(IDC_SEARCH)) {
    // The list when it has rows to look at, Search otherwise.
    MoveFocusTo(list_.RowCount() > 0 ? list_.Handle() : Item(IDC_SEARCH));
  }
  (void)DisableKeepingFocus(Item(IDC_CANCEL_SEARCH));
}

void CNetlaroDlg::ShowSearchHint() {
  // A search the user cancelled found what it had time for: nothing to explain.
  if (state_.cancelRequested) {
    SetHintLine("");
    return;
  }
  SearchHintFacts facts = FactsOfSearch(state_);
  if (facts.port80Taken) {
    for (const platform::PortHolder& holder : services_.network.UdpPortHolders(80)) {
      if (!holder.program.empty()) {
        facts.port80Holder = holder.program;
        break;
      }
    }
  }
  if (facts.devicesListed == 0) {
    const platform::FirewallState firewall = services_.network.ReadFirewall();
    facts.publicFirewallOn = firewall.publicProfileActive.value_or(false) &&
                             firewall.enabledForActiveProfile.value_or(false);
  }
  SetHintLine(SearchHint(facts, language_));
}

void CNetlaroDlg::SetHintLine(std::string_view utf8) {
  HWND hint = Item(IDC_HINT_LINE);
  ControlWindow(hint).SetUtf8Text(utf8);
  ShowWindow(hint, utf8.empty() ? SW_HIDE : SW_SHOWNA);
}

void CNetlaroDlg::StartSearch() {
  (void)UpdateData(true);
  // The last worker has sent its last request already (Search was disabled
  // until then); collect its thread.
  WaitForSearchWorker();
  hostAddresses_ = services_.network.ListInterfaceAddresses();
  discovery::SearchSettings settings;
  discovery::ReadSearchSettings(settings, services_.settingsFile, services_.programFile);
  if (discovery::StartSearch(state_, settings, services_, *this) ==
      discovery::StartOutcome::SocketCreationFailed) {
    // The device table is empty now: no row may still show one of its devices.
    list_.DeleteAllRows();
    statusLine_.SetText("");
    SetHintLine("");
    FillEditorFromSelection();
    ShowWarning(text::kMsgSocketCreationFailed);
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
    discovery::SearchWorker(self.state_, self.services_, self);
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

}  // namespace netlaro::shell::windows
