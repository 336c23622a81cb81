#pragma once

#include <string>
#include <string_view>

#include "settings/address_clash.h"
#include "text/messages.h"

namespace netlaro::settings {

// How the Setting command speaks to the user. Implementations look message
// texts up in the language of the moment; kMsgProductTitle is every box's caption.
class SettingsPrompt {
 public:
  virtual ~SettingsPrompt() = default;

  // A refusal or the failure of the change: a box with the warning icon and
  // one OK button showing message `id`.
  virtual void ShowWarning(text::MessageId id) = 0;
  // The new address clashes with another device or this PC: true to send
  // anyway. Asked before the confirmation.
  [[nodiscard]] virtual bool SendDespiteClash(const AddressClash& clash) = 0;
  // The OK/Cancel box with `text` as given (lines separated by a carriage
  // return, see ComposeConfirmationText). True for OK, false for Cancel.
  [[nodiscard]] virtual bool Confirm(std::string_view text) = 0;
  // What the command is doing while the device is asked (kMsgSendingSettings), or an
  // empty text when it is done.
  virtual void ShowProgress(std::string_view text) = 0;
  // The guidance and status line: the success text.
  virtual void SetStatusText(std::string_view text) = 0;
  // A device's byte text (its name) as this front end shows it in its list,
  // for the confirmation: a box must not read the bytes otherwise than the list.
  [[nodiscard]] virtual std::string ShownDeviceText(std::string_view bytes) {
    return std::string(bytes);
  }
  // A device's MAC text as this front end's list shows it.
  [[nodiscard]] virtual std::string ShownMac(std::string_view mac) { return std::string(mac); }
};

}  // namespace netlaro::settings
