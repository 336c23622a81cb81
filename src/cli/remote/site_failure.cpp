#include "cli/remote/site_failure.h"

#include "cli/options/cli_texts.h"
#include "cli/output/program_message.h"

namespace netlaro::cli {

void ReportSiteFailure(std::ostream& err, std::string_view site, std::string_view reason,
                       text::UiLanguage language) {
  Say(err, language, "site {} failed: {}", {site, reason});
}

}  // namespace netlaro::cli
