#pragma once

#include <functional>
#include <memory>
#include <string>

#include "devicelist/device_list.h"
#include "devicelist/editor_fields_view.h"
#include "devicelist/editor_fill_hold.h"
#include "devicelist/name_field_exchange.h"
#include "devicelist/sort_state.h"
#include "discovery/search_run.h"
#include "platform/user_locale.h"
#include "platform/win32/winsock_session.h"
#include "settings/settings_editor_view.h"
#include "settings/settings_prompt.h"
#include "shell/size_preset.h"
#include "shell/win32/dialog.h"
#include "shell/win32/list_view_control.h"
#include "shell/win32/unique_handles.h"

namespace netlaro::shell::windows {

// The worker's requests to the window thread, sent synchronously.
inline constexpr UINT kRefreshDeviceListMessage = WM_APP + 1;
inline constexpr UINT kDeleteAllRowsMessage = WM_APP + 2;
inline constexpr UINT kSetSearchingMessage = WM_APP + 3;  // wParam: searching
// Checks a column's minimum width again once the list has reacted itself.
inline constexpr UINT kEnforceColumnWidthMessage = WM_APP + 4;  // wParam: column

// What the main window needs of the system, alive as long as the window.
struct MainWindowServices {
  discovery::SearchPlatform search;
  platform::UserLocale& locale;
  // The window's own socket start-up, for version 2.0.
  std::function<std::unique_ptr<platform::windows::WinsockSession>()> startSockets;
};

// The main window: the device list, the search and its worker, the editor
// fields, the Setting command, the layout rules. It is the search's host: the
// worker's calls come from the worker's thread and are carried out on the
// window thread. It is also the editor a selection fills, and the editor view
// and prompt of the Setting command; those run on the window thread.
class CNetlaroDlg final : public Dialog,
                          public discovery::SearchHost,
                          public devicelist::EditorFieldsView,
                          public settings::SettingsEditorView,
                          public settings::SettingsPrompt {
 public:
  explicit CNetlaroDlg(MainWindowServices& services);
  ~CNetlaroDlg() override;

  // SearchHost, from any thread: each sends its message to the window.
  void RefreshDeviceList() override;
  void DeleteAllRows() override;
  void SetSearching(bool searching) override;

  [[nodiscard]] const SizePreset& Preset() const { return preset_; }

  // EditorFieldsView.
  void SetDeviceNameText(std::string_view name) override { deviceName_ = name; }
  void EnableNameField(bool enabled) override;
  void SetAddressField(devicelist::AddressField field, std::uint32_t address) override;
  void ClearAddressField(devicelist::AddressField field) override;
  void UpdateNameField() override { UpdateData(false); }

  // SettingsEditorView.
  void BeginSettingCommand() override;
  void EndSettingCommand() override;
  [[nodiscard]] std::optional<int> SelectedRow() override;
  [[nodiscard]] std::string DeviceNameText() override { return deviceName_; }
  [[nodiscard]] settings::AddressFieldReading ReadAddressField(
      devicelist::AddressField field) override;

  // SettingsPrompt; ShowWarning also serves the window's own warnings.
  void ShowWarning(text::MessageId id) override;
  [[nodiscard]] bool Confirm(std::string_view text) override;
  void SetStatusText(std::string_view text) override { statusLine_.SetText(text); }
  void ShowSettingFailed() override { ShowWarning(text::kMsgSettingFailed); }

 protected:
  void OnAttachControls() override;
  bool OnInitDialog() override;
  void OnCommand(int notifyCode, int id) override;
  void OnOK() override;
  void OnCancel() override { OnOK(); }
  LRESULT OnNotify(const NMHDR& header) override;
  bool DoDataExchange(DataExchange& exchange) override;
  bool PreTranslateMessage(const MSG& message) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

 private:
  void StartSearch();
  void CancelSearch();
  // Waits for the worker's end while answering its requests; nothing when none runs.
  void WaitForSearchWorker();
  void LayOutControls(int cx, int cy);
  // The window's size and column widths: the preset for the template's scaling,
  // made as large as the template and the column headers need.
  void ChooseWindowSize();
  [[nodiscard]] ColumnWidths HeaderTextWidths() const;
  // The outer size that keeps every control inside the client area, with
  // columns of these widths side by side in the list.
  [[nodiscard]] SIZE OuterSizeNeeded(const ColumnWidths& columnWidths) const;
  [[nodiscard]] int ScaledPixels(int pixelsAt96Dpi) const;
  void EnforceMinimumColumnWidth(int column);
  bool PaintIconic();
  void OnDeviceListItemChanged(int index);
  // A sort, a refresh or the Setting command's rewrite can put another device
  // under the selected row: while the scope lasts, row changes fill nothing,
  // and when it ends, if any row changed, the editor is filled from the
  // selected row (or emptied when none is selected).
  [[nodiscard]] devicelist::EditorFillHold::Scope HoldEditorFills();
  void FillEditorFromSelection();
  void OnNameEditChange();
  void ChangeDeviceSettings();
  [[nodiscard]] AddressFieldControl& AddressFieldOf(devicelist::AddressField field);
  static unsigned __stdcall SearchWorkerMain(void* dialog);

  MainWindowServices& services_;
  SizePreset preset_ = kSmallPreset;
  ColumnWidths columnMinimums_ = ColumnMinimums({});
  discovery::SearchState state_;
  UniqueHandle searchWorker_;
  UniqueIcon icon_;
  ListViewControl list_{devicelist::kColumnCount};
  devicelist::EditorFillHold editorFills_;
  StaticTextControl statusLine_;
  std::string deviceName_;           // a byte text, as devices send it
  devicelist::ShownName shownName_;  // what the name field was last given
  EditFieldControl nameField_;
  AddressFieldControl ipField_;
  AddressFieldControl subnetField_;
  AddressFieldControl gatewayField_;
  devicelist::SortState sortState_ =
      devicelist::UniformSortState(devicelist::SortDirection::NotYet);
  bool searching_ = false;  // between the Search command and the worker's end
  text::UiLanguage& language_;
  std::unique_ptr<platform::windows::WinsockSession> sockets_;
};

}  // namespace netlaro::shell::windows
