#include "cli/remote/remote_side.h"

#include "cli/apply/plan_reader.h"
#include "cli/options/cli_options.h"
#include "cli/output/program_message.h"
#include "cli/remote/site_run.h"
#include "cli/search/search_command.h"

namespace netlaro::cli {

RemoteSide ReadRemoteSide(std::istream& in, std::ostream& out, std::ostream& err) {
  RemoteSide side;
  // Answered before anything is read: a sender of another version learns both.
  out << RemoteVersionLine() << std::flush;
  RemoteRequestRead read = ReadRemoteRequest(in, kPlanSizeLimit + 1);
  if (!read.request) {
    Say(err, std::string(kRemoteArgsFlag) + ": " + read.error);
    side.exitStatus = kExitWrongArguments;
    return side;
  }
  const std::string ours = VersionText().substr(0, VersionText().size() - 1);
  if (MajorVersion(read.request->version) != MajorVersion(ours)) {
    Say(err, "this is " + ours + ", the sender runs netlaro-cli " +
                 read.request->version.substr(0, 64) +
                 ": a different major version; nothing was run");
    side.exitStatus = kExitWrongArguments;
    return side;
  }
  side.request = std::move(read.request);
  return side;
}

}  // namespace netlaro::cli
