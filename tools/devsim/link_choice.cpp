/*
 * Turns the listed interfaces into the links to serve. An empty request takes every usable
 * interface in listing order; otherwise each name is looked up and checked in request order, and
 * the first bad one ends the choice.
 */
#include "link_choice.h"

#include <algorithm>

namespace netlaro::devsim {

bool ChooseLinks(const std::vector<std::string>& requested,
                 const std::vector<PresentInterface>& present, std::vector<LinkInfo>& chosen,
                 std::string& error) {
  std::vector<LinkInfo> links;
  if (requested.empty()) {
    for (const PresentInterface& interface : present) {
      if (interface.up && !interface.loopback && interface.hasIpv4) {
        links.push_back({interface.name, interface.address, interface.prefixLength});
      }
    }
    if (links.empty()) {
      error =
          "no interface other than loopback is up with an IPv4 address; name links with --links";
      return false;
    }
  }
  // Named links need not be up and may be loopback; only the automatic choice filters on those.
  // With nothing requested this loop does not run.
  for (const std::string& name : requested) {
    const auto found = std::find_if(present.begin(), present.end(),
                                    [&](const PresentInterface& p) { return p.name == name; });
    if (found == present.end()) {
      error = "no such link: " + name;
      return false;
    }
    if (!found->hasIpv4) {
      error = "link " + name + " has no IPv4 address";
      return false;
    }
    if (std::any_of(links.begin(), links.end(),
                    [&](const LinkInfo& l) { return l.name == name; })) {
      error = "link " + name + " is named twice";
      return false;
    }
    links.push_back({found->name, found->address, found->prefixLength});
  }
  // Handed over only now, so a failure leaves the caller's list as it was.
  chosen = std::move(links);
  return true;
}

}  // namespace netlaro::devsim
