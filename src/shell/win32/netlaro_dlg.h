#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devicelist/device_list.h"
#include "devicelist/editor_fill_hold.h"
#include "devicelist/listed_device_marks.h"
#include "devicelist/sort_state.h"
#include "discovery/search_run.h"
#include "platform/network_diagnostics.h"
#include "platform/settings_file.h"
#include "platform/user_locale.h"
#include "platform/win32/winsock_session.h"
#include "settings/device_settings_command.h"
#include "settings/settings_prompt.h"
#include "shell/size_preset.h"
#include "shell/win32/device_editor.h"
#include "shell/win32/dialog.h"
#include "shell/win32/list_view_control.h"
#include "shell/win32/static_text_control.h"
#include "shell/win32/unique_handles.h"

namespace netlaro::shell::windows {

// The worker's requests to the window thread, sent synchronously.
inline constexpr UINT kRefreshDeviceListMessage = WM_APP + 1;
inline constexpr UINT kDeviceTableClearedMessage = WM_APP + 2;
inline constexpr UINT kSearchRunningMessage = WM_APP + 3;  // wParam: 1 began, 0 ended
// Checks a column's minimum width again once the list has reacted itself.
inline constexpr UINT kEnforceColumnWidthMessage = WM_APP + 4;  // wParam: column

// What the main window needs of the system, alive as long as the window: a
// search's services, and its own.
struct MainWindowServices : discovery::SearchPlatform {
  platform::SettingsFile& settingsFile;  // tool.ini, read at every Search
  platform::ProgramFile& programFile;
  platform::UserLocale& locale;
  // The PC's addresses, which the rows' marks are worked out against.
  platform::NetworkDiagnostics& network;
  // The window's own socket start-up, for version 2.0.
  std::function<std::unique_ptr<platform::windows::WinsockSession>()> startSockets;
};

// The main window: the device list, the search and its worker, the editor,
// the Setting command, the layout rules. Its parts live in files by concern:
// netlaro_dlg.cpp (start-up, layout, commands, closing), netlaro_dlg_search.cpp
// (the worker thread and the SearchHost messages) and the editor, a
// DeviceEditor of its own. It is the search's host: the worker's calls come
// from the worker's thread and are carried out on the window thread. It is
// also the prompt of the Setting command, which runs on the window thread.
class CNetlaroDlg final : public Dialog,
                          public discovery::SearchHost,
                          public settings::SettingsPrompt {
 public:
  explicit CNetlaroDlg(MainWindowServices& services);
  ~CNetlaroDlg() override;

  // SearchHost, from any thread: each sends its message to the window.
  void RefreshDeviceList() override;
  void DeviceTableCleared() override;
  void SearchBegan() override;
  void SearchEnded() override;

  // SettingsPrompt; ShowWarning also serves the window's own warnings.
  void ShowWarning(text::MessageId id) override;
  [[nodiscard]] bool SendDespiteClash(const settings::AddressClash& clash) override;
  [[nodiscard]] bool Confirm(std::string_view text) override;
  void ShowProgress(std::string_view text) override { statusLine_.SetText(text); }
  void SetStatusText(std::string_view text) override { statusLine_.SetText(text); }
  [[nodiscard]] std::string ShownDeviceText(std::string_view bytes) override;
  [[nodiscard]] std::string ShownMac(std::string_view mac) override;

 protected:
  void OnAttachControls() override;
  bool OnInitDialog() override;
  void OnCommand(int notifyCode, int id) override;
  void OnOK() override;
  void OnCancel() override { OnOK(); }
  bool OnNotify(const NMHDR& header, LRESULT& result) override;
  bool DoDataExchange(DataExchange& exchange) override;
  bool PreTranslateMessage(const MSG& message) override;
  void OnSize(UINT type, int cx, int cy) override;
  bool OnGetMinMaxInfo(MINMAXINFO& info) override;
  bool OnSysCommand(UINT command) override;
  bool OnPaint() override;
  void OnDestroy() override;
  HICON OnQueryDragIcon() override { return icon_.get(); }
  bool OnAppMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnContextMenu(HWND window, POINT at) override;

 private:
  // A sort, a refresh or the Setting command's rewrite of the rows: while it
  // lasts the list is not redrawn and row changes fill nothing; when it ends
  // the list redraws once and, if any row changed, the device that was
  // selected is selected again wherever its row went (SelectDeviceByMac).
  class RowsRewrite {
   public:
    explicit RowsRewrite(CNetlaroDlg& dialog);
    ~RowsRewrite();
    RowsRewrite(const RowsRewrite&) = delete;
    RowsRewrite& operator=(const RowsRewrite&) = delete;

   private:
    CNetlaroDlg& dialog_;
    std::string selectedMac_;  // empty when no row was selected
    bool rowsChanged_ = false;
    // Ended in this order, before the reselection: the list must know its new
    // row count before a row can be selected.
    std::optional<devicelist::EditorFillHold::Scope> fills_;
    std::optional<ListViewControl::RedrawPause> pause_;
  };

  // Start-up, in order.
  void AddAboutMenuItem();
  void SetIcons();
  // The window's own socket start-up; false (after the warning) when it failed.
  [[nodiscard]] bool StartWindowSockets();
  void SetUpDeviceList();
  void SetControlTexts();

  // The search (netlaro_dlg_search.cpp).
  void StartSearch();
  void CancelSearch();
  // Waits for the worker's end while answering its requests; nothing when none runs.
  void WaitForSearchWorker();
  // The worker's requests, on the window thread.
  void OnRefreshDeviceList();
  void OnDeviceTableCleared();
  void OnSearchRunning(bool searching);
  static unsigned __stdcall SearchWorkerMain(void* dialog);
  // At the end of a search: why devices may be missing, on the hint line.
  void ShowSearchHint();
  // The hint line's text; the line is hidden while blank.
  void SetHintLine(std::string_view utf8);

  // Layout.
  void LayOutControls(int cx, int cy);
  // The window's size and column widths: the preset for the template's scaling,
  // made as large as the template and the column headers need.
  void ChooseWindowSize();
  [[nodiscard]] ColumnWidths HeaderTextWidths() const;
  // What each column needs for the widest text of fixed form it can hold.
  [[nodiscard]] ColumnWidths FixedFormTextWidths() const;
  // The outer size that keeps every control inside the client area, with
  // columns of these widths side by side in the list.
  [[nodiscard]] SIZE OuterSizeNeeded(const ColumnWidths& columnWidths) const;
  [[nodiscard]] int ScaledPixels(int pixelsAt96Dpi) const;
  void EnforceMinimumColumnWidth(int column);

  // The list and the editor.
  void OnDeviceListItemChanged(int index);
  void FillEditorFromSelection();
  // The Setting command: the editor's values, then the core's command with
  // the controls locked (the window answering while the device is asked).
  void ChangeDeviceSettings();
  void RunSettingCommand();
  // Rewrites the rows from what a Setting learned of the device of `row`:
  // its new values, or what it answered. Every rewrite of the rows after a
  // Setting goes through here.
  void RewriteRowsAfterSetting(int row, const settings::SettingResult& result);
  void ShowNotVerified(const settings::SettingResult& result);
  // The MAC text of the selected row; empty when none is selected.
  [[nodiscard]] std::string SelectedMac();
  // After the rows were rewritten: selects the row that shows the device with
  // this MAC text and scrolls it into view, leaving the editor as it is (what
  // the user typed included). With no such row (or an empty text) nothing is
  // selected and the editor is emptied.
  void SelectDeviceByMac(const std::string& mac);
  // The marks of the rows as the table stands now; the list repaints them.
  void MarkRows();
  // The list's custom draw: rows with a mark that keeps a device out of reach
  // are drawn in another colour.
  [[nodiscard]] LRESULT DrawListRow(NMLVCUSTOMDRAW& draw) const;
  // The reasons of a row's marks, as the row's tooltip shows them.
  void AnswerInfoTip(NMLVGETINFOTIPW& tip) const;

  // The list's shortcut menu (netlaro_dlg_list_menu.cpp): the selected row or
  // every row (with the headers) on the clipboard, tab-separated as a
  // spreadsheet pastes them; the selected device's pages in the browser.
  void CopyRows(bool all);
  [[nodiscard]] std::optional<std::string> SelectedWebAddress();
  void OpenSelectedInBrowser();

  // Disables `control`; if it has the keyboard focus, the focus first moves to
  // the next control that can take it. Returns where the focus went, or null.
  HWND DisableKeepingFocus(HWND control);
  void MoveFocusTo(HWND control);

  MainWindowServices& services_;
  SizePreset preset_ = kSmallPreset;
  ColumnWidths columnMinimums_ = ColumnMinimums({});
  discovery::SearchState state_;
  UniqueHandle searchWorker_;
  UniqueIcon icon_;
  ListViewControl list_{devicelist::kColumnCount};
  devicelist::EditorFillHold editorFills_;
  devicelist::DeviceMarkList marks_;  // by row, as the table stands
  // The PC's addresses, read as each search starts.
  std::vector<platform::InterfaceAddress> hostAddresses_;
  StaticTextControl statusLine_;
  DeviceEditor editor_{*this};
  devicelist::SortState sortState_ =
      devicelist::UniformSortState(devicelist::SortDirection::NotYet);
  bool searching_ = false;          // between the Search command and the worker's end
  bool settingRunning_ = false;     // while the Setting command runs: Close waits
  bool closeAfterSetting_ = false;  // Close was asked for while it ran
  // While the window itself selects a row: the editor keeps what it shows.
  bool selectingDevice_ = false;
  // Where the Setting command moved the focus from the Setting button.
  HWND settingFocusMovedTo_ = nullptr;
  // English until the window starts and reads the user's language.
  text::UiLanguage language_ = text::kEnglish;
  std::unique_ptr<platform::windows::WinsockSession> sockets_;
};

}  // namespace netlaro::shell::windows
