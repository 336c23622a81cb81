// netlaro-cli: finds the devices on every local IPv4 network and changes their
// settings, from a terminal or a script.
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/apply_command.h"
#include "cli/cli_backend.h"
#include "cli/cli_options.h"
#include "cli/cli_texts.h"
#include "cli/command_interrupt.h"
#include "cli/command_line.h"
#include "cli/diagnose_command.h"
#include "cli/plan_command.h"
#include "cli/search_command.h"
#include "cli/set_command.h"
#include "cli/watch_command.h"
#include "discovery/search_run.h"

int main(int argc, char** argv) {
  using namespace netlaro;
  cli::PrepareStandardStreams();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::unique_ptr<platform::UserLocale> userLocale = cli::MakeUserLocale();
  const cli::CommandLine commandLine = cli::ReadCommandLine(arguments, *userLocale, std::cerr);
  if (!commandLine.options) {
    return commandLine.exitStatus;
  }
  const cli::CliOptions& options = *commandLine.options;
  if (options.help) {
    std::cout << cli::UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << cli::VersionText();
    return 0;
  }

  // For the texts said outside a command.
  const text::UiLanguage language = cli::ChooseLanguage(options, *userLocale);
  std::string error;
  const std::unique_ptr<cli::CliBackend> backend = cli::MakeCliBackend(error);
  if (!backend) {
    std::cerr << "netlaro-cli: " << cli::Localized(error, language) << "\n";
    return cli::kExitCannotSearch;
  }
  // Large tables: keep them off the stack. No list to fill, so no window cap.
  const auto state =
      std::make_unique<discovery::SearchState>(discovery::kCommandLineDeviceCapacity);
  // Ctrl+C ends a search early; at a question it ends the command, nothing
  // having been sent; while sending, the device in flight finishes first.
  cli::CommandInterrupt commandInterrupt;
  const cli::InterruptHandler interrupt([&state, &commandInterrupt, language] {
    switch (commandInterrupt.Interrupt()) {
      case cli::InterruptAction::EndNothingSent:
        std::cerr << "\nnetlaro-cli: " << cli::Localized("interrupted; nothing was sent", language)
                  << std::endl;
        std::_Exit(cli::kExitInterrupted);
      case cli::InterruptAction::FinishDeviceInFlight:
        std::cerr << "\nnetlaro-cli: "
                  << cli::Localized(
                         "interrupted; finishing the exchange under way, then sending nothing "
                         "more (Ctrl+C again ends at once)",
                         language)
                  << std::endl;
        break;
      case cli::InterruptAction::CancelSearch:
        discovery::CancelSearch(*state);
        break;
    }
  });
  cli::CliStreams streams{std::cout, std::cerr, cli::StandardErrorIsTerminal(),
                          cli::StandardInputIsTerminal() ? &std::cin : nullptr};
  switch (options.command) {
    case cli::Command::Set:
      return cli::RunSetCommand(options, backend->Platform(), streams, *state, commandInterrupt);
    case cli::Command::Apply:
      return cli::RunApplyCommand(options, backend->Platform(), streams, *state, commandInterrupt);
    case cli::Command::Diagnose:
      return cli::RunDiagnoseCommand(options, backend->Platform(), streams, *state);
    case cli::Command::Plan:
      return cli::RunPlanCommand(options, backend->Platform(), streams, *state);
    case cli::Command::Watch:
      return cli::RunWatchCommand(options, backend->Platform(), streams, *state);
    case cli::Command::Search:
      break;
  }
  return cli::RunSearchCommand(options, backend->Platform(), streams, *state);
}
