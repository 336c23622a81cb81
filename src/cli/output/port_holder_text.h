#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/port_holder.h"
#include "text/messages.h"

namespace netlaro::cli {

// Who holds port 80 where an interface's bind found it taken: the holders
// bound to `interfaceAddress` (network byte order) or to every address, each
// as "NAME (process N)", joined by ", "; "another program" when none is known.
[[nodiscard]] std::string PortHolderNames(const std::vector<platform::PortHolder>& holders,
                                          std::uint32_t interfaceAddress,
                                          text::UiLanguage language);

// "port 80 is taken on WHERE by HOLDERS", WHERE being the interface's name
// (when known) and address.
[[nodiscard]] std::string PortTakenText(const std::vector<platform::PortHolder>& holders,
                                        const std::string& interfaceName,
                                        std::uint32_t interfaceAddress, text::UiLanguage language);

}  // namespace netlaro::cli
