#include "shell/win32/about_dlg.h"

#include "platform/win32/module_program_file.h"
#include "shell/resources/control_ids.h"
#include "shell/version_text.h"
#include "shell/win32/version_resource.h"
#include "shell/win32/wide_text.h"
#include "text/messages.h"

namespace netlaro::shell::windows {

CAboutDlg::CAboutDlg()
    : Dialog(IDD_ABOUTBOX),
      titleText_(text::GetMessageText(text::kMsgProductTitle, text::kEnglish)),
      legalText_("Copyright (C) 2026 Corvane. All rights reserved.") {}

bool CAboutDlg::OnInitDialog() {
  platform::windows::ModuleProgramFile program;
  if (const auto values = ReadProductVersionValues(program.Path())) {
    if (values->productVersion) {
      versionText_ = VersionTextFromProductVersion(*values->productVersion);
    }
    if (values->legalCopyright) {
      legalText_ = *values->legalCopyright;
    }
  }
  titleText_ = text::GetMessageText(text::kMsgProductTitle, text::CurrentUiLanguage());
  SetWindowTextW(Handle(), Utf8ToWide(titleText_).c_str());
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
