/*
 * Fills an About box with a title, a version and a legal notice. The constructor sets the title
 * and a fallback notice; OnInitDialog then replaces what the program file's version information
 * supplies and sends the members to the controls.
 */
#include "shell/win32/about_dlg.h"

#include "shell/resources/control_ids.h"
#include "shell/version_text.h"
#include "shell/win32/control_window.h"
#include "shell/win32/version_resource.h"
#include "text/messages.h"

namespace netlaro::shell::windows {

CAboutDlg::CAboutDlg(platform::ProgramFile& program, text::UiLanguage language)
    : Dialog(IDD_ABOUTBOX, program),
      titleText_(text::GetMessageText(text::kMsgProductTitle, language)),
      legalText_("Copyright (C) 2026 Corvane. All rights reserved.") {}

bool CAboutDlg::OnInitDialog() {
  // Without version information the version line stays empty and the constructor's notice remains.
  if (const auto values = ReadProductVersionValues(Program().Path())) {
    if (values->productVersion) {
      versionText_ = VersionTextFromProductVersion(*values->productVersion);
    }
    if (values->legalCopyright) {
      legalText_ = *values->legalCopyright;
    }
  }
  ControlWindow(Handle()).SetUtf8Text(titleText_);
  // The exchange run before OnInitDialog showed the old members, so a second one is needed.
  UpdateData(false);
  SetFocus(Item(IDOK));
  return false;  // the focus is set: on OK
}

bool CAboutDlg::DoDataExchange(DataExchange& exchange) {
  exchange.Utf8Text(IDC_ABOUT_TITLE, titleText_);
  exchange.ByteText(IDC_ABOUT_VERSION, versionText_);
  exchange.ByteText(IDC_ABOUT_LEGAL, legalText_);
  return true;
}

}  // namespace netlaro::shell::windows
