#include "cli/remote/site_failure.h"

#include "cli/options/cli_texts.h"

namespace netlaro::cli {

void ReportSiteFailure(std::ostream& err, std::string_view site, std::string_view reason,
                       text::UiLanguage language) {
  err << "netlaro-cli: " << Localized("site {} failed: {}", language, {site, reason}) << "\n"
      << std::flush;
}

}  // namespace netlaro::cli
