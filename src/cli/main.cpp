// netlaro-cli: finds the devices on every local IPv4 network and changes their
// settings, from a terminal or a script.
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/apply/apply_command.h"
#include "cli/apply/plan_command.h"
#include "cli/cli_backend.h"
#include "cli/command_interrupt.h"
#include "cli/diagnose/diagnose_command.h"
#include "cli/options/cli_options.h"
#include "cli/options/command_line.h"
#include "cli/output/program_message.h"
#include "cli/remote/remote_side.h"
#include "cli/remote/sender_input.h"
#include "cli/remote/site_commands.h"
#include "cli/search/search_command.h"
#include "cli/set/set_command.h"
#include "cli/watch/watch_command.h"
#include "discovery/search_run.h"

namespace netlaro {
namespace {

// The command that the options name, here or on the sites of --via.
int RunCommand(const cli::CliOptions& options, const std::optional<cli::RemoteRequest>& remote,
               cli::CliPlatform& platform, text::UiLanguage language) {
  // Large tables: keep them off the stack. No list to fill, so no window cap.
  const auto state =
      std::make_unique<discovery::SearchState>(discovery::kCommandLineDeviceCapacity);
  // Ctrl+C ends a search early; at a question it ends the command, nothing
  // having been sent; while sending, the device in flight finishes first.
  cli::CommandInterrupt commandInterrupt;
  cli::SiteRuns siteRuns;
  const cli::InterruptHandler interrupt([&state, &commandInterrupt, &siteRuns, language] {
    // The sites' commands end with this one.
    siteRuns.CancelAll();
    switch (commandInterrupt.Interrupt()) {
      case cli::InterruptAction::EndNothingSent:
        std::cerr << "\n";
        cli::Say(std::cerr, language, "interrupted; nothing was sent");
        std::_Exit(cli::kExitInterrupted);
      case cli::InterruptAction::FinishDeviceInFlight:
        std::cerr << "\n";
        cli::Say(std::cerr, language,
                 "interrupted; finishing the exchange under way, then sending nothing more "
                 "(Ctrl+C again ends at once)");
        break;
      case cli::InterruptAction::CancelSearch:
        discovery::CancelSearch(*state);
        break;
    }
  });
  cli::CliStreams streams{std::cout, std::cerr, cli::StandardErrorIsTerminal(),
                          cli::StandardInputIsTerminal() ? &std::cin : nullptr};
  // On a site, standard input holds the sender's plan, then the terminal's
  // answers until the sender ends: that end stops the command as Ctrl+C
  // would, so nothing is left running there.
  std::istringstream remoteInput(remote && remote->input ? *remote->input : std::string());
  std::optional<cli::SenderInput> senderInput;
  if (remote) {
    streams.errIsTerminal = false;
    senderInput.emplace(*std::cin.rdbuf(), [] { cli::RaiseInterrupt(); });
    streams.answers = remote->answers ? &senderInput->Answers() : nullptr;
    if (remote->input) {
      std::cin.rdbuf(remoteInput.rdbuf());
    }
  }
  if (!options.via.empty() && !remote) {
    const std::unique_ptr<platform::ProcessLauncher> launcher = cli::MakeProcessLauncher();
    cli::SiteContext sites{*launcher, siteRuns, cli::EnvironmentValue("NETLARO_SSH_COMMAND"),
                           !cli::StandardInputIsTerminal(), streams.answers};
    switch (options.command) {
      case cli::Command::Search:
        return cli::RunSearchOnSites(options, platform, streams, *state, sites);
      case cli::Command::Watch:
        return cli::RunWatchOnSites(options, platform, streams, *state, sites);
      default:
        if (options.via.front() != cli::kLocalSite) {
          return cli::RunCommandOnSite(options, streams, sites);
        }
        break;
    }
  }
  switch (options.command) {
    case cli::Command::Set:
      return cli::RunSetCommand(options, platform, streams, *state, commandInterrupt);
    case cli::Command::Apply:
      return cli::RunApplyCommand(options, platform, streams, *state, commandInterrupt);
    case cli::Command::Diagnose:
      return cli::RunDiagnoseCommand(options, platform, streams, *state);
    case cli::Command::Plan:
      return cli::RunPlanCommand(options, platform, streams, *state);
    case cli::Command::Watch:
      return cli::RunWatchCommand(options, platform, streams, *state);
    case cli::Command::Search:
      break;
  }
  return cli::RunSearchCommand(options, platform, streams, *state);
}

}  // namespace
}  // namespace netlaro

int main(int argc, char** argv) {
  using namespace netlaro;
  cli::PrepareStandardStreams();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // On a site: the arguments come on standard input, where no shell reads them.
  std::optional<cli::RemoteRequest> remote;
  if (arguments.size() == 1 && arguments[0] == cli::kRemoteArgsFlag) {
    cli::UseBinaryStandardInput();
    cli::RemoteSide side = cli::ReadRemoteSide(std::cin, std::cout, std::cerr);
    if (!side.request) {
      return side.exitStatus;
    }
    remote = std::move(side.request);
    arguments = remote->arguments;
  }
  const std::unique_ptr<platform::UserLocale> userLocale = cli::MakeUserLocale();
  const cli::CommandLine commandLine = cli::ReadCommandLine(arguments, *userLocale, std::cerr);
  if (!commandLine.options) {
    return commandLine.exitStatus;
  }
  const cli::CliOptions& options = *commandLine.options;
  if (remote && !options.via.empty()) {
    cli::Say(std::cerr, "--via is not taken on a site");
    return cli::kExitWrongArguments;
  }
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
  const std::optional<int> status = cli::RunWithPlatform(
      [&](cli::CliPlatform& platform) { return RunCommand(options, remote, platform, language); },
      error);
  if (!status) {
    cli::Say(std::cerr, language, error);
    return cli::kExitCannotSearch;
  }
  return *status;
}
