#pragma once

#include <optional>
#include <string>

#include "cli/options/cli_options.h"
#include "cli/remote/site_run.h"
#include "cli/search/search_command.h"
#include "discovery/search_run.h"
#include "platform/child_process.h"

namespace netlaro::cli {

// What running on other machines needs besides the command's own values.
struct SiteContext {
  platform::ProcessLauncher& launcher;
  SiteRuns& runs;                         // ended together on Ctrl+C
  std::optional<std::string> sshCommand;  // NETLARO_SSH_COMMAND, when set
  bool batchMode = true;                  // no terminal to type a password on
  std::istream* terminal = nullptr;       // standard input when it is a terminal
};

// The site name of this PC in --via and in the output.
inline constexpr std::string_view kLocalSite = "local";

// search on every --via site at once ("local" here, in `state`), the devices
// merged with their site, each site's marks its own. A site that fails is
// one line on err; the others are still printed. Exit 0 when all ran, 1 when
// any failed, 130 when interrupted.
[[nodiscard]] int RunSearchOnSites(const CliOptions& options, CliPlatform& platform,
                                   CliStreams& streams, discovery::SearchState& state,
                                   SiteContext& sites);

// watch on every --via site at once: each event gains its site; a site whose
// connection ends gives site-lost and is tried again each round, site-back
// when it answers again.
[[nodiscard]] int RunWatchOnSites(const CliOptions& options, CliPlatform& platform,
                                  CliStreams& streams, discovery::SearchState& state,
                                  SiteContext& sites);

// set, apply, plan or diagnose on the one --via site (not "local"): its
// output and questions pass through, the answers come from this terminal,
// apply's plan is read here and plan's --output is written here. The
// remote command's exit status, or 1 when the site failed.
[[nodiscard]] int RunCommandOnSite(const CliOptions& options, CliStreams& streams,
                                   SiteContext& sites);

}  // namespace netlaro::cli
