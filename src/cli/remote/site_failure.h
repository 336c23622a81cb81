#pragma once

#include <ostream>
#include <string_view>

#include "text/messages.h"

namespace netlaro::cli {

// The one line on standard error for a site that failed: the site, then
// ssh's or the remote's reason.
void ReportSiteFailure(std::ostream& err, std::string_view site, std::string_view reason,
                       text::UiLanguage language);

}  // namespace netlaro::cli
