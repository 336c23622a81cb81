#pragma once

#include <string>

#include "shell/win32/dialog.h"
#include "text/messages.h"

namespace netlaro::shell::windows {

// The About box: the title in the main window's language, and the version and legal
// notice from the running program's version information, read at each opening.
class CAboutDlg final : public Dialog {
 public:
  CAboutDlg(platform::ProgramFile& program, text::UiLanguage language);

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(DataExchange& exchange) override;

 private:
  std::string titleText_;    // UTF-8, a catalogue text
  std::string versionText_;  // ASCII
  std::string legalText_;    // the version information's bytes
};

}  // namespace netlaro::shell::windows
