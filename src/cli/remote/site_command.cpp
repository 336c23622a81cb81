// set, apply, plan and diagnose on one other machine.
#include "cli/output/program_message.h"
#include "cli/remote/site_commands.h"

#include <fstream>
#include <iostream>

#include "cli/apply/plan_reader.h"
#include "cli/options/cli_texts.h"
#include "cli/remote/site_failure.h"
#include "cli/remote/ssh_command.h"
#include "netlaro_version.h"

namespace netlaro::cli {

int RunCommandOnSite(const CliOptions& options, CliStreams& streams, SiteContext& sites) {
  const text::UiLanguage language = options.language.value_or(text::kEnglish);
  const std::string& site = options.via.front();
  const SshCommand ssh = MakeSshCommand(
      {site, sites.sshCommand, options.remoteCommand.value_or("netlaro-cli"), sites.batchMode});
  if (ssh.argv.empty()) {
    Say(streams.err, ssh.error);
    return kExitWrongArguments;
  }
  RemoteRequest request{NETLARO_VERSION_TEXT, options.remoteArguments, std::nullopt, false};
  if (options.command == Command::Apply) {
    // The plan is this machine's file: read here, sent ahead of anything else.
    const PlanTextResult plan = ReadPlanText(options.planPath, std::cin, kPlanSizeLimit, language);
    if (!plan.text) {
      Say(streams.err, options.planPath + ": " + plan.error);
      return kExitWrongArguments;
    }
    request.input = plan.text;
  }
  // The remote asks; this terminal answers. Standard input that holds the plan answers nothing.
  const bool asks = (options.command == Command::Set || options.command == Command::Apply) &&
                    !options.assumeYes && !options.dryRun;
  std::istream* answers = asks && !(options.command == Command::Apply && options.planPath == "-")
                              ? sites.terminal
                              : nullptr;
  request.answers = answers != nullptr;

  const bool planToFile = options.command == Command::Plan && !options.outputPath.empty();
  std::string planText;
  SiteRunHooks hooks;
  hooks.onOutputLine = [&](const std::string& line) {
    if (planToFile) {
      planText += line;
    } else {
      streams.out << line << std::flush;
    }
  };
  // Passed on as it comes: a question has no line end.
  hooks.onErrorChunk = [&](const std::string& chunk) { streams.err << chunk << std::flush; };
  const SiteRunOutcome outcome =
      RunSite(sites.launcher, ssh.argv, request, sites.runs, hooks, answers);
  if (sites.runs.Cancelled()) {
    return kExitInterrupted;
  }
  if (!outcome.connected || outcome.lost) {
    ReportSiteFailure(streams.err, site, outcome.failure.value_or(""), language);
    return kExitCannotSearch;
  }
  if (planToFile && outcome.exitStatus == kExitSearchCompleted) {
    std::ofstream file(options.outputPath, std::ios::binary | std::ios::trunc);
    file << planText;
    file.close();
    if (!file) {
      Say(streams.err, language, "cannot write the plan to {}", {options.outputPath});
      return kExitWrongArguments;
    }
  }
  return outcome.exitStatus;
}

}  // namespace netlaro::cli
