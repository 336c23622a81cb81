#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "devicelist/device_list_view.h"
#include "devicelist/list_cell_table.h"
#include "shell/win32/control_window.h"

namespace netlaro::shell::windows {

// The report-style list view: every LV* detail of the program lives here.
// The list is a virtual one (LVS_OWNERDATA): the cell texts live in a table
// here, and the list asks for the ones it paints. So a whole refresh costs the
// window thread memory writes and one repaint of the rows in view, instead of
// a message per cell. Cell texts are byte texts (device data carries no code
// page) and are shown through the system's code page; header texts are
// catalogue texts in UTF-8, inserted with the wide-char message.
//
// The list still answers the byte-string item messages (LVM_GETITEMTEXTA,
// LVM_SETITEMTEXTA, LVM_INSERTITEMA, LVM_DELETEALLITEMS) from and into the
// table, for any other program or tool that reads or fills it.
class ListViewControl final : public ControlWindow, public devicelist::DeviceListView {
 public:
  explicit ListViewControl(int columnCount) : cells_(columnCount) {}
  ~ListViewControl() override;
  ListViewControl(const ListViewControl&) = delete;
  ListViewControl& operator=(const ListViewControl&) = delete;

  // `list` must have been created with LVS_OWNERDATA, on this thread.
  void Attach(HWND list);
  [[nodiscard]] HWND Header() const;

  [[nodiscard]] int RowCount() override;
  [[nodiscard]] std::string CellText(int row, int column) override;
  void InsertRow(int row, std::string_view column0Text) override;
  void SetCellText(int row, int column, std::string_view text) override;
  void DeleteAllRows();
  // Called with the row after each cell text written, as a list reports an
  // item change for it.
  void OnCellTextChanged(std::function<void(int row)> changed) {
    cellTextChanged_ = std::move(changed);
  }

  // Answers the list's requests to its parent about the cells (texts to paint,
  // the row a typed text finds). Returns whether `notice` was one of them;
  // `result` is then the notification's result.
  bool AnswerCellRequest(const NMHDR& notice, LRESULT& result) const;

  // While a redraw pause is held the list is not told of changes; when the
  // outermost one ends it is told once: its new row count and the rows to
  // repaint. A pass that changes nothing costs no repaint.
  class RedrawPause {
   public:
    explicit RedrawPause(ListViewControl& list) : list_(list) { ++list_.pauseDepth_; }
    ~RedrawPause() { list_.EndPause(); }
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;

   private:
    ListViewControl& list_;
  };

  // The extended style becomes exactly full-row selection.
  void SetFullRowSelectOnly();
  void AddSingleSelection();
  // Rows show a tooltip, which the parent fills (LVN_GETINFOTIP).
  void AddInfoTips();
  void InsertCenteredColumn(int column, std::string_view utf8Header, int width);
  [[nodiscard]] int ColumnWidth(int column) const;
  // How wide `utf8` is in the list's font, pixels.
  [[nodiscard]] int TextWidth(std::string_view utf8) const;
  // The selected row, or -1.
  [[nodiscard]] int SelectedRow() const;
  // Selects `row` alone, with the focus rectangle, and scrolls it into view;
  // -1 selects nothing.
  void SelectOnly(int row);
  void SetColumnWidth(int column, int width);

 private:
  static LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR subclassId, DWORD_PTR self);
  // The item messages answered from the table; false for any other message.
  bool AnswerItemMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void ShowChangesUnlessPaused();
  void ShowChanges();
  void EndPause();

  devicelist::ListCellTable cells_;
  std::function<void(int)> cellTextChanged_;
  int pauseDepth_ = 0;
  // Set while the table's own clearing reaches the list.
  bool clearingList_ = false;
};

}  // namespace netlaro::shell::windows
