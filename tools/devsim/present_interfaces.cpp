#include "present_interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>

namespace netlaro::devsim {
namespace {

struct IfaddrsFree {
  void operator()(ifaddrs* list) const { freeifaddrs(list); }
};
struct NameIndexFree {
  void operator()(struct if_nameindex* list) const { if_freenameindex(list); }
};

}  // namespace

bool ListPresentInterfaces(std::vector<PresentInterface>& interfaces, std::string& error) {
  std::unique_ptr<struct if_nameindex, NameIndexFree> names(if_nameindex());
  ifaddrs* rawAddresses = nullptr;
  if (!names || getifaddrs(&rawAddresses) != 0) {
    error = std::string("cannot list the interfaces: ") + std::strerror(errno);
    return false;
  }
  std::unique_ptr<ifaddrs, IfaddrsFree> addresses(rawAddresses);

  std::vector<PresentInterface> listed;
  for (const struct if_nameindex* entry = names.get(); entry->if_index != 0; ++entry) {
    listed.push_back(PresentInterface{entry->if_name});
  }
  for (const ifaddrs* entry = addresses.get(); entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
      continue;
    }
    const auto interface = std::find_if(listed.begin(), listed.end(), [&](const auto& listedOne) {
      return listedOne.name == entry->ifa_name;
    });
    if (interface == listed.end() || interface->hasIpv4) {
      continue;
    }
    sockaddr_in address{};
    std::memcpy(&address, entry->ifa_addr, sizeof address);
    sockaddr_in mask{};
    if (entry->ifa_netmask != nullptr) {
      std::memcpy(&mask, entry->ifa_netmask, sizeof mask);
    }
    interface->hasIpv4 = true;
    interface->address = platform::Ipv4Address::FromNetworkOrder(address.sin_addr.s_addr);
    interface->prefixLength = static_cast<unsigned>(std::popcount(mask.sin_addr.s_addr));
    interface->loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    interface->up = (entry->ifa_flags & IFF_UP) != 0;
  }
  interfaces = std::move(listed);
  return true;
}

}  // namespace netlaro::devsim
