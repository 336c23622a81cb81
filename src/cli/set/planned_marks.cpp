#include "cli/set/planned_marks.h"

#include <algorithm>

#include "cli/options/cli_texts.h"
#include "cli/output/listed_device_marks.h"
#include "devicelist/device_marks.h"

namespace netlaro::cli {

std::optional<std::string> OffSubnetAfterChange(
    const discovery::DeviceRecord& record, platform::Ipv4Address newIp,
    const std::vector<platform::InterfaceAddress>& addresses) {
  const auto replyInterface = std::ranges::find(addresses, record.replyInterfaceAddress,
                                                &platform::InterfaceAddress::address);
  if (record.replyInterfaceAddress.IsZero() || replyInterface == addresses.end()) {
    return std::nullopt;
  }
  // As the search marks it: outside every network of the interface.
  for (const platform::InterfaceAddress& address : addresses) {
    if (address.ifIndex == replyInterface->ifIndex &&
        devicelist::NetworkHolds({address.address, address.prefixLength}, newIp)) {
      return std::nullopt;
    }
  }
  return replyInterface->name;
}

std::string OffSubnetAfterText(const std::string& interfaceName, text::UiLanguage language) {
  return MarkWord(devicelist::DeviceMark::OffSubnet, language) + " (" + interfaceName + ")";
}

std::string OffSubnetAfterAdvice(text::UiLanguage language) {
  return Localized("note: ", language) +
         Localized(
             "off-subnet after the change: the new address lies outside the network of the "
             "interface the device answers on; this PC can still find and set it, but other "
             "software reaches it only from its new network (addressing a device for the site's "
             "network is fine)",
             language);
}

}  // namespace netlaro::cli
