#pragma once

#include <string_view>

#include "text/messages.h"

namespace netlaro::settings {

// How the Setting command speaks to the user. Implementations look message
// texts up in the language of the moment; message 1 is every box's caption.
class SettingsPrompt {
 public:
  virtual ~SettingsPrompt() = default;

  // A refusal or the failure of the change: a box with the warning icon and
  // one OK button showing message `id`.
  virtual void ShowWarning(text::MessageId id) = 0;
  // The OK/Cancel box with `text` as given (lines separated by a carriage
  // return, see ComposeConfirmationText). True for OK, false for Cancel.
  [[nodiscard]] virtual bool Confirm(std::string_view text) = 0;
  // The guidance and status line.
  virtual void SetStatusText(std::string_view text) = 0;
};

}  // namespace netlaro::settings
