#include "platform/posix/netlink_address_table.h"

#include <netlink/route/addr.h>
#include <sys/socket.h>

#include <cstring>

#include "platform/posix/address_row_type.h"
#include "platform/posix/netlink_handles.h"

namespace netlaro::platform::posix {
namespace {

// Flags of the interface with this index; none (so disconnected) when the
// interface vanished between the two dumps.
unsigned int LinkFlags(nl_cache* links, int ifIndex) {
  // The lookup hands out a counted reference, which Link gives back on return.
  const Link link(rtnl_link_get(links, ifIndex));
  return link ? rtnl_link_get_flags(link.get()) : 0U;
}

}  // namespace

std::optional<std::vector<AddressRow>> NetlinkAddressTable::ReadAddressRows() {
  const NetlinkSocket socket = ConnectRouteSocket();
  if (!socket) {
    return std::nullopt;
  }
  nl_cache* dumped = nullptr;
  if (rtnl_link_alloc_cache(socket.get(), AF_UNSPEC, &dumped) < 0) {
    return std::nullopt;
  }
  const NetlinkCache links(dumped);
  dumped = nullptr;
  if (rtnl_addr_alloc_cache(socket.get(), &dumped) < 0) {
    return std::nullopt;
  }
  const NetlinkCache addresses(dumped);

  // libnl keeps a cache's objects in the order the kernel dumped them.
  std::vector<AddressRow> rows;
  for (nl_object* object = nl_cache_get_first(addresses.get()); object != nullptr;
       object = nl_cache_get_next(object)) {
    auto* address = reinterpret_cast<rtnl_addr*>(object);
    if (rtnl_addr_get_family(address) != AF_INET) {
      continue;
    }
    nl_addr* local = rtnl_addr_get_local(address);
    if (local == nullptr || nl_addr_get_len(local) != sizeof(std::uint32_t)) {
      continue;
    }
    const int ifIndex = rtnl_addr_get_ifindex(address);
    AddressRow row;
    row.ifIndex = static_cast<std::uint32_t>(ifIndex);
    std::uint32_t networkOrder = 0;
    std::memcpy(&networkOrder, nl_addr_get_binary_addr(local), sizeof networkOrder);
    row.address = Ipv4Address::FromNetworkOrder(networkOrder);
    row.type = AddressRowType(rtnl_addr_get_flags(address), LinkFlags(links.get(), ifIndex));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace netlaro::platform::posix
