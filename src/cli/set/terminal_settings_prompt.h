#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "cli/command_interrupt.h"
#include "cli/search/search_command.h"
#include "settings/settings_prompt.h"

namespace netlaro::cli {

// Whether an answer to a yes/no question means yes: "y" or "yes" in any letter case.
[[nodiscard]] bool IsYes(std::string_view answer);

// Reads one answer to `question` (asked on err) from the answers stream;
// false without one.
[[nodiscard]] bool AskYesNo(CliStreams& streams, std::string_view question,
                            text::UiLanguage language = text::kEnglish);

// The confirmation text as terminal lines: each carriage return a line end.
[[nodiscard]] std::string TerminalLines(std::string_view boxText);

// The Setting command's boxes on a terminal: the success on out; the
// confirmation, warnings and the failure on err, so that the preview is shown
// where the question is asked even when out is a file. With assumeYes the
// confirmation is printed but not asked. Once confirmed, `interrupt` (when
// given) is told that sending begins. An address that clashes is refused
// with a note on err unless `force`; the progress goes to err.
class TerminalSettingsPrompt final : public settings::SettingsPrompt {
 public:
  TerminalSettingsPrompt(CliStreams& streams, text::UiLanguage language, bool assumeYes,
                         CommandInterrupt* interrupt = nullptr, bool force = false)
      : streams_(streams),
        language_(language),
        assumeYes_(assumeYes),
        interrupt_(interrupt),
        force_(force) {}

  // Lines shown under the confirmation, before the question: the command
  // line's old -> new view of the values.
  void SetChanges(std::string lines) { changes_ = std::move(lines); }

  void ShowWarning(text::MessageId id) override;
  bool SendDespiteClash(const settings::AddressClash& clash) override;
  bool Confirm(std::string_view text) override;
  void ShowProgress(std::string_view text) override;
  void SetStatusText(std::string_view text) override;

 private:
  CliStreams& streams_;
  text::UiLanguage language_;
  bool assumeYes_;
  CommandInterrupt* interrupt_;
  bool force_;
  std::string changes_;
};

// Why an address cannot be taken: the other device's note, or this PC's.
[[nodiscard]] std::string ClashNote(const settings::AddressClash& clash, text::UiLanguage language);

}  // namespace netlaro::cli
