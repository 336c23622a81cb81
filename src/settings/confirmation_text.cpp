/*
 * Gathers the labels, the new values and the device's present address into one structure, then
 * lays that out as the text of a question box, so that the layout step needs neither language nor
 * catalogue.
 */
#include "settings/confirmation_text.h"

#include <string_view>

namespace netlaro::settings {

Confirmation MakeConfirmation(const SettingsTexts& values, std::string_view mac,
                              std::string_view currentIp, text::UiLanguage language) {
  return Confirmation{
      .heading = text::GetMessageText(text::kMsgConfirmChange, language),
      .nameLabel = text::GetMessageText(text::kMsgColumnDeviceName, language),
      .dhcpLabel = text::GetMessageText(text::kMsgColumnDhcp, language),
      .ipLabel = text::GetMessageText(text::kMsgColumnIp, language),
      .subnetLabel = text::GetMessageText(text::kMsgColumnSubnet, language),
      .gatewayLabel = text::GetMessageText(text::kMsgColumnGateway, language),
      .macLabel = text::GetMessageText(text::kMsgColumnMac, language),
      .nowLabel = text::GetMessageText(text::kMsgNow, language),
      .values = values,
      .mac = std::string(mac),
      .currentIp = std::string(currentIp),
  };
}

std::string ComposeConfirmationText(const Confirmation& confirmation) {
  std::string text = confirmation.heading;
  // This return ends the heading; the one that begins the next line makes the empty line between
  // them.
  text += '\r';
  // The separator goes in front of each value line, which leaves none after the last.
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
  line(confirmation.macLabel,
       confirmation.mac + " (" + confirmation.nowLabel + " " + confirmation.currentIp + ")");
  return text;
}

}  // namespace netlaro::settings
