/*
 * Plays the user in tests: the two questions return preset answers, and whatever is shown goes
 * into one list per kind. Order is kept within a list but not between lists, so a test cannot tell
 * from them whether a warning came before a progress text.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_prompt.h"

namespace netlaro::testing {

// Answers the confirmation with `confirm` and a clash with `sendDespiteClash`,
// and keeps everything shown.
class FakeSettingsPrompt final : public settings::SettingsPrompt {
 public:
  void ShowWarning(text::MessageId id) override { warnings.push_back(id); }
  bool SendDespiteClash(const settings::AddressClash& clash) override {
    clashes.push_back(clash);
    return sendDespiteClash;
  }
  bool Confirm(std::string_view text) override {
    // Stored as a string of its own, since the viewed text may be gone when the test looks.
    confirmations.emplace_back(text);
    return confirm;
  }
  void ShowProgress(std::string_view text) override { progress.emplace_back(text); }
  void SetStatusText(std::string_view text) override { statusTexts.emplace_back(text); }

  bool confirm = true;
  bool sendDespiteClash = false;
  std::vector<text::MessageId> warnings;
  std::vector<settings::AddressClash> clashes;
  std::vector<std::string> confirmations;
  std::vector<std::string> progress;
  std::vector<std::string> statusTexts;
};

}  // namespace netlaro::testing
