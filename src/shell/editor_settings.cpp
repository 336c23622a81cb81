/*
 * Turns one reading of the editor into settings or the first refusal, checking blank parts here
 * and leaving the name and value rules to the settings checks.
 */
#include "shell/editor_settings.h"

#include "settings/settings_validation.h"

namespace netlaro::shell {
namespace {

EditorSettings Refuse(text::MessageId id) {
  return EditorSettings{std::nullopt, id};
}

}  // namespace

EditorSettings SettingsFromEditor(const EditorReading& editor) {
  if (const std::optional<text::MessageId> refusal = settings::CheckDeviceName(editor.name)) {
    return Refuse(*refusal);
  }
  if (editor.ip.nonBlankParts < 4) {
    return Refuse(text::kMsgIpWrong);
  }
  if (editor.mask.nonBlankParts < 4) {
    return Refuse(text::kMsgSubnetWrong);
  }
  if (editor.gateway.nonBlankParts > 0 && editor.gateway.nonBlankParts < 4) {
    return Refuse(text::kMsgGatewayWrong);
  }
  settings::DeviceSettings values{
      .name = editor.name,
      .ip = editor.ip.value,
      .mask = editor.mask.value,
      .gateway =
          editor.gateway.nonBlankParts == 0 ? std::nullopt : std::optional(editor.gateway.value),
  };
  if (const std::optional<text::MessageId> refusal =
          settings::CheckAddresses(values.ip, values.mask, values.gateway)) {
    return Refuse(*refusal);
  }
  // The values carry a missing gateway as nullopt, distinct from 0, although CheckAddresses treats
  // both alike.
  return EditorSettings{std::move(values), text::kMsgEmpty};
}

}  // namespace netlaro::shell
