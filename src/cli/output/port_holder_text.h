#pragma once

#include <string>
#include <vector>

#include "platform/ipv4_address.h"
#include "platform/port_holder.h"
#include "text/messages.h"

namespace netlaro::cli {

// Who holds port 80 where an interface's bind found it taken: the holders
// bound to `interfaceAddress` or to every address, each
// as "NAME (process N)", joined by ", "; "another program" when none is known.
[[nodiscard]] std::string PortHolderNames(const std::vector<platform::PortHolder>& holders,
                                          platform::Ipv4Address interfaceAddress,
                                          text::UiLanguage language);

// "port 80 is taken on WHERE by HOLDERS", WHERE being the interface's name
// (when known) and address.
[[nodiscard]] std::string PortTakenText(const std::vector<platform::PortHolder>& holders,
                                        const std::string& interfaceName,
                                        platform::Ipv4Address interfaceAddress,
                                        text::UiLanguage language);

}  // namespace netlaro::cli
