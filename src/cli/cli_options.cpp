/*
 * Turns the command line's words into a CliOptions, or into one error text that names what was
 * wrong. ParseCliOptions first settles the command word, then walks the remaining arguments with
 * one shared index that both the flags and their values advance. Number and sort values go through
 * small parsers that answer none for text they cannot read, and the walk turns that into the
 * error. The first error ends the parsing, so options read before it are dropped. Number ranges
 * are not checked here.
 */
#include "cli/cli_options.h"

#include <array>
#include <charconv>
#include <string_view>

namespace netlaro::cli {
namespace {

// The column numbers are the list's own, starting at 1, as SortRequest::column expects them.
struct ColumnName {
  std::string_view name;
  int column;
};

// Names of the sortable list columns.
constexpr std::array<ColumnName, 7> kColumnNames = {
    {{"model", 1}, {"name", 2}, {"mac", 3}, {"dhcp", 4}, {"ip", 5}, {"subnet", 6}, {"gateway", 7}}};

std::optional<int> ParseWholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up: "12" gives 12, but "12ms" stops at the "m" and gives none. A
  // number too large for int is an error as well. A leading minus is accepted, a leading plus or
  // space is not.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

std::optional<SortRequest> ParseSort(std::string_view text) {
  SortRequest request;
  // "ip:desc" splits at the first colon into column "ip" and direction "desc", giving column 5,
  // descending. "ip" alone keeps the ascending default. "ip:" has an empty direction and is
  // refused, and so is "ip:asc:desc", whose direction reads "asc:desc".
  if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    const std::string_view direction = text.substr(colon + 1);
    if (direction == "desc") {
      request.descending = true;
    } else if (direction != "asc") {
      return std::nullopt;
    }
    text = text.substr(0, colon);
  }
  for (const ColumnName& entry : kColumnNames) {
    if (entry.name == text) {
      request.column = entry.column;
      return request;
    }
  }
  return std::nullopt;
}

// Keeps the rule of ParsedOptions: an error comes without options, and a success with an empty
// error.
ParsedOptions Fail(std::string error) {
  return ParsedOptions{std::nullopt, std::move(error)};
}

}  // namespace

ParsedOptions ParseCliOptions(const std::vector<std::string>& arguments) {
  CliOptions options;
  if (arguments.empty()) {
    return Fail("no command given; try 'netlaro-cli --help'");
  }
  std::size_t next = 0;
  // As the first word, help wins at once and whatever follows is not looked at. After `search` it
  // only sets the flag, so a wrong option further on still fails.
  if (arguments[0] == "--help" || arguments[0] == "-h") {
    options.help = true;
    return ParsedOptions{options, {}};
  }
  if (arguments[0] != "search") {
    return Fail("unknown command '" + arguments[0] + "'; try 'netlaro-cli --help'");
  }
  ++next;
  // Each turn takes one flag and, through `value`, perhaps one more argument. An option given
  // twice keeps its last value.
  while (next < arguments.size()) {
    const std::string& flag = arguments[next++];
    // Takes the next argument whatever it looks like, and none at the end of the list. In "--times
    // --verbose" the second word is thus read as the number and refused.
    const auto value = [&]() -> std::optional<std::string> {
      if (next == arguments.size()) {
        return std::nullopt;
      }
      return arguments[next++];
    };
    if (flag == "--help" || flag == "-h") {
      options.help = true;
    } else if (flag == "--verbose" || flag == "-v") {
      options.verbose = true;
    } else if (flag == "--times" || flag == "--interval") {
      const auto text = value();
      const auto number = text ? ParseWholeNumber(*text) : std::nullopt;
      if (!number) {
        return Fail(flag + " needs a whole number");
      }
      (flag == "--times" ? options.searchTimes : options.searchInterval) = *number;
    } else if (flag == "--format") {
      const auto text = value();
      // A missing value equals none of the words, so it ends in the same error as a wrong one.
      if (text == "table") {
        options.format = OutputFormat::Table;
      } else if (text == "csv") {
        options.format = OutputFormat::Csv;
      } else if (text == "json") {
        options.format = OutputFormat::Json;
      } else {
        return Fail("--format takes table, csv or json");
      }
    } else if (flag == "--sort") {
      const auto text = value();
      options.sort = text ? ParseSort(*text) : std::nullopt;
      if (!options.sort) {
        return Fail(
            "--sort takes model, name, mac, dhcp, ip, subnet or gateway, optionally "
            "followed by :asc or :desc");
      }
    } else if (flag == "--lang") {
      const auto text = value();
      if (text == "en") {
        options.language = shell::kEnglish;
      } else if (text == "ja") {
        options.language = shell::kJapanese;
      } else {
        return Fail("--lang takes en or ja");
      }
    } else {
      return Fail("unknown option '" + flag + "'; try 'netlaro-cli --help'");
    }
  }
  return ParsedOptions{options, {}};
}

std::string UsageText() {
  return "Usage: netlaro-cli search [--times N] [--interval MS] [--format table|csv|json]\n"
         "                          [--sort COLUMN[:desc]] [--lang en|ja] [--verbose]\n"
         "\n"
         "Finds the devices on every local IPv4 network and prints them once, at the end.\n"
         "\n"
         "  --times N        GetNetworkInfo requests per search, 1 to 99 (default: tool.ini, else "
         "3)\n"
         "  --interval MS    milliseconds between requests, 1000 to 60000 (default: tool.ini,\n"
         "                   else 1000); values outside a range are taken at its nearest end\n"
         "  --format F       table (default), csv (RFC 4180, with a header row) or json\n"
         "  --sort COLUMN    model, name, mac, dhcp, ip, subnet or gateway; add :desc to reverse\n"
         "  --lang L         en or ja for headers and status (default: the user's locale)\n"
         "  --verbose        show the reply parser's diagnostics on standard error\n"
         "\n"
         "Progress goes to standard error when it is a terminal. Ctrl+C ends the search early\n"
         "and still prints what was found. Port 80 needs root or CAP_NET_BIND_SERVICE.\n"
         "Exit status: 0 after a completed search, whatever it found; 2 for wrong arguments;\n"
         "1 when the search cannot run.\n";
}

}  // namespace netlaro::cli
