// netlaro-cli: finds the devices on every local IPv4 network from a terminal or a script.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_backend.h"
#include "cli/cli_options.h"
#include "cli/search_command.h"
#include "discovery/search_run.h"

int main(int argc, char** argv) {
  using namespace netlaro;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const cli::ParsedOptions parsed = cli::ParseCliOptions(arguments);
  if (!parsed.options) {
    std::cerr << "netlaro-cli: " << parsed.error << "\n";
    return cli::kExitWrongArguments;
  }
  if (parsed.options->help) {
    std::cout << cli::UsageText();
    return 0;
  }

  std::string error;
  const std::unique_ptr<cli::CliBackend> backend = cli::MakeCliBackend(error);
  if (!backend) {
    std::cerr << "netlaro-cli: " << error << "\n";
    return cli::kExitCannotSearch;
  }
  // Large fixed tables: keep them off the stack.
  const auto state = std::make_unique<discovery::SearchState>();
  const cli::InterruptHandler interrupt([&state] { discovery::CancelSearch(*state); });
  cli::CliStreams streams{std::cout, std::cerr, cli::StandardErrorIsTerminal()};
  return cli::RunSearchCommand(*parsed.options, backend->Platform(), streams, *state);
}
