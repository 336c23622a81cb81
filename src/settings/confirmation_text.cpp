#include "settings/confirmation_text.h"

#include <string_view>

namespace netlaro::settings {

Confirmation MakeConfirmation(const SettingsTexts& values, text::UiLanguage language) {
  return Confirmation{
      .heading = text::GetMessageText(text::kMsgConfirmChange, language),
      .nameLabel = text::GetMessageText(text::kMsgColumnDeviceName, language),
      .dhcpLabel = text::GetMessageText(text::kMsgColumnDhcp, language),
      .ipLabel = text::GetMessageText(text::kMsgColumnIp, language),
      .subnetLabel = text::GetMessageText(text::kMsgColumnSubnet, language),
      .gatewayLabel = text::GetMessageText(text::kMsgColumnGateway, language),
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
