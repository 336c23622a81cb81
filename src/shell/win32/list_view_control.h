#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "devicelist/device_list_view.h"
#include "devicelist/name_field_exchange.h"

namespace netlaro::shell::windows {

// The report-style list view: every LV* detail of the program lives here.
// Cell texts are byte texts, written and read with the byte-string messages
// (device data carries no code page); header texts are catalogue texts in
// UTF-8, inserted with the wide-char message.
class ListViewControl final : public devicelist::DeviceListView {
 public:
  void Attach(HWND list) { hwnd_ = list; }
  [[nodiscard]] HWND Handle() const { return hwnd_; }
  [[nodiscard]] HWND Header() const;

  [[nodiscard]] int RowCount() override;
  [[nodiscard]] std::string CellText(int row, int column) override;
  void InsertRow(int row, std::string_view column0Text) override;
  void SetCellText(int row, int column, std::string_view text) override;
  void DeleteAllRows();

  // While a redraw pause is held the list takes changes without repainting;
  // it is switched off only at the first change, so a pass that changes
  // nothing costs no repaint. Pauses nest; the outermost one ends it.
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
  void InsertCenteredColumn(int column, std::string_view utf8Header, int width);
  [[nodiscard]] int ColumnCount() const;
  [[nodiscard]] int ColumnWidth(int column) const;
  // The selected row, or -1.
  [[nodiscard]] int SelectedRow() const;
  void SetColumnWidth(int column, int width);

 private:
  // Called before every change to the rows.
  void BeforeChange();
  void EndPause();

  HWND hwnd_ = nullptr;
  int pauseDepth_ = 0;
  bool redrawOff_ = false;
};

// An IPv4 address field: every IPM_* detail lives here. Addresses are in host
// order, the leftmost field in the top byte.
class AddressFieldControl {
 public:
  void Attach(HWND field) { hwnd_ = field; }
  [[nodiscard]] HWND Handle() const { return hwnd_; }
  void Clear();
  [[nodiscard]] bool IsBlank() const;
  [[nodiscard]] DWORD Address() const;
  // The address and how many of its four parts are not blank.
  [[nodiscard]] int Read(DWORD& address) const;
  void SetAddress(DWORD address);

 private:
  HWND hwnd_ = nullptr;
};

// A one-line edit field holding a byte text (a device name), written and read
// with the byte-string functions.
class EditFieldControl final : public devicelist::NameFieldView {
 public:
  void Attach(HWND field) { hwnd_ = field; }
  [[nodiscard]] HWND Handle() const { return hwnd_; }
  [[nodiscard]] std::string Text() override;
  void SetText(std::string_view text) override;
  void SetTextLimit(int characters) override;
  // The text as bytes of the system's code page, for the typing filter: a
  // character that the code page cannot hold reads as the byte 0x80 (which
  // the filter drops) rather than as the "?" the conversion would make of it.
  [[nodiscard]] std::string TypedBytes() const;
  // Caret after the last character, scrolled into view.
  void PutCaretAtEnd();

 private:
  HWND hwnd_ = nullptr;
};

// A static text showing catalogue texts: UTF-8 in, wide-char to the system.
class StaticTextControl final : public devicelist::StatusLine {
 public:
  void Attach(HWND text) { hwnd_ = text; }
  [[nodiscard]] std::string Text() override;
  void SetText(std::string_view utf8) override;

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace netlaro::shell::windows
