#include "cli/set/terminal_settings_prompt.h"

#include <algorithm>
#include <cctype>
#include <istream>

#include "cli/options/cli_texts.h"
#include "cli/output/program_message.h"
#include "cli/search/device_lookup.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {

bool IsYes(std::string_view answer) {
  while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.back()))) {
    answer.remove_suffix(1);
  }
  while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.front()))) {
    answer.remove_prefix(1);
  }
  std::string lower(answer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "y" || lower == "yes";
}

bool AskYesNo(CliStreams& streams, std::string_view question, text::UiLanguage language) {
  if (streams.answers == nullptr) {
    return false;
  }
  streams.out.flush();
  // The keys stay y and N in every language: they are what is typed.
  streams.err << question << Localized(" [y/N] ", language) << std::flush;
  std::string answer;
  if (!std::getline(*streams.answers, answer)) {
    streams.err << "\n";
    return false;
  }
  return IsYes(answer);
}

std::string TerminalLines(std::string_view boxText) {
  std::string lines(boxText);
  std::replace(lines.begin(), lines.end(), '\r', '\n');
  return lines;
}

void TerminalSettingsPrompt::ShowWarning(text::MessageId id) {
  Say(streams_.err, text::GetMessageText(id, language_));
}

std::string ClashNote(const settings::AddressClash& clash, text::UiLanguage language) {
  const std::string ipText = platform::IPv4ToText(clash.address);
  if (clash.with == settings::AddressClash::With::ThisPc) {
    return Localized("{} is an address of this PC", language, {ipText});
  }
  return AddressInUseNote(clash.device, ipText, language);
}

bool TerminalSettingsPrompt::SendDespiteClash(const settings::AddressClash& clash) {
  if (force_) {
    return true;
  }
  Say(streams_.err, ClashNote(clash, language_) +
                        Localized("; nothing was sent (add --force to send anyway)", language_));
  return false;
}

void TerminalSettingsPrompt::ShowProgress(std::string_view text) {
  if (!text.empty()) {
    Say(streams_.err, text);
  }
}

bool TerminalSettingsPrompt::Confirm(std::string_view text) {
  streams_.out.flush();
  streams_.err << TerminalLines(text) << "\n" << changes_ << std::flush;
  if (!assumeYes_ &&
      !AskYesNo(streams_, Localized("Send these settings to the device?", language_), language_)) {
    return false;
  }
  if (interrupt_ != nullptr) {
    interrupt_->phase.store(CommandPhase::Sending);
  }
  return true;
}

void TerminalSettingsPrompt::SetStatusText(std::string_view text) {
  if (!text.empty()) {
    streams_.out << text << "\n" << std::flush;
  }
}

}  // namespace netlaro::cli
