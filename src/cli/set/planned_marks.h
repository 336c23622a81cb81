#pragma once

#include <optional>
#include <string>
#include <vector>

#include "discovery/device_table.h"
#include "platform/ipv4_address.h"
#include "platform/network_diagnostics.h"
#include "text/messages.h"

namespace netlaro::cli {

// The name of the interface the device answered on when `newIp` lies outside
// every network of that interface: the device will be marked off-subnet there
// after the change. None when it will not, or when the interface is not known.
[[nodiscard]] std::optional<std::string> OffSubnetAfterChange(
    const discovery::DeviceRecord& record, platform::Ipv4Address newIp,
    const std::vector<platform::InterfaceAddress>& addresses);

// "off-subnet (eth1)": the mark as the previews show it, its word in `language`.
[[nodiscard]] std::string OffSubnetAfterText(const std::string& interfaceName,
                                             text::UiLanguage language = text::kEnglish);

// The one line of advice when a change leaves a device off-subnet, with "note: "
// and without a line end.
[[nodiscard]] std::string OffSubnetAfterAdvice(text::UiLanguage language);

}  // namespace netlaro::cli
