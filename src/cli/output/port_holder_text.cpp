#include "cli/output/port_holder_text.h"

#include <set>

#include "cli/options/cli_texts.h"
#include "cli/output/shown_text.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {

std::string PortHolderNames(const std::vector<platform::PortHolder>& holders,
                            platform::Ipv4Address interfaceAddress, text::UiLanguage language) {
  std::string names;
  std::set<std::string> named;
  for (const platform::PortHolder& holder : holders) {
    if (!holder.address.IsZero() && holder.address != interfaceAddress) {
      continue;
    }
    // A program's name is the system's text, not ours: shown safely on a terminal.
    const std::string program = holder.program.empty() ? Localized("another program", language)
                                                       : ShownDeviceText(holder.program);
    const std::string name =
        holder.processId
            ? Localized("{} (process {})", language, {program, std::to_string(*holder.processId)})
            : program;
    // A program holds the port once however many of its sockets do.
    if (named.insert(name).second) {
      names += (names.empty() ? "" : ", ") + name;
    }
  }
  return names.empty() ? Localized("another program", language) : names;
}

std::string PortTakenText(const std::vector<platform::PortHolder>& holders,
                          const std::string& interfaceName, platform::Ipv4Address interfaceAddress,
                          text::UiLanguage language) {
  const std::string address = platform::IPv4ToText(interfaceAddress);
  const std::string where = interfaceName.empty() ? address : interfaceName + " " + address;
  return Localized("port 80 is taken on {} by {}", language,
                   {where, PortHolderNames(holders, interfaceAddress, language)});
}

}  // namespace netlaro::cli
