#include "settings/confirmation_text.h"

#include <string_view>

namespace netlaro::settings {

Confirmation MakeConfirmation(const SettingsTexts& values, shell::UiLanguage language) {
  return Confirmation{
      .heading = shell::GetMessageText(shell::kMsgConfirmChange, language),
      .nameLabel = shell::GetMessageText(shell::kMsgColumnDeviceName, language),
      .dhcpLabel = shell::GetMessageText(shell::kMsgColumnDhcp, language),
      .ipLabel = shell::GetMessageText(shell::kMsgColumnIp, language),
      .subnetLabel = shell::GetMessageText(shell::kMsgColumnSubnet, language),
      .gatewayLabel = shell::GetMessageText(shell::kMsgColumnGateway, language),
      .values = values,
  };
}

std::string ComposeConfirmationText(const Confirmation& confirmation) {
  std::string text = confirmation.heading;
  text += '\r';
  const auto line = [&text](std::string_view label, std::string_view value) {
    text += "\r\t";
    text += label;
    text += ": ";
    text += value;
  };
  line(confirmation.nameLabel, confirmation.values.name);
  line(confirmation.dhcpLabel, confirmation.values.dhcp);
  line(confirmation.ipLabel, confirmation.values.ip);
  line(confirmation.subnetLabel, confirmation.values.subnet);
  line(confirmation.gatewayLabel, confirmation.values.gateway);
  return text;
}

}  // namespace netlaro::settings
