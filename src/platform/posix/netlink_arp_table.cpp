#include "platform/posix/netlink_arp_table.h"

#include <linux/neighbour.h>
#include <netlink/netlink.h>
#include <sys/socket.h>

#include <limits>
#include <utility>

#include "platform/posix/netlink_handles.h"

namespace netlaro::platform::posix {
namespace {

// libnl and the kernel take interface indexes as int.
bool FitsInterfaceIndex(std::uint32_t ifIndex) {
  // Zero names no interface, and a value above 2147483647 would turn negative in the casts to int
  // below.
  return ifIndex > 0 && std::cmp_less_equal(ifIndex, std::numeric_limits<int>::max());
}

// Entries a flush leaves alone: the ones written by hand and the ones that
// need no resolution.
bool SurvivesFlush(int state) {
  return (state & (NUD_PERMANENT | NUD_NOARP)) != 0;
}

}  // namespace

void NetlinkArpTable::FlushInterface(std::uint32_t ifIndex) {
  if (!FitsInterfaceIndex(ifIndex)) {
    return;
  }
  const NetlinkSocket socket = ConnectRouteSocket();
  if (!socket) {
    return;
  }
  nl_cache* dumped = nullptr;
  if (rtnl_neigh_alloc_cache(socket.get(), &dumped) < 0) {
    return;
  }
  const NetlinkCache neighbours(dumped);
  // The cache is a snapshot: deleting in the kernel does not change it, so the walk can go on
  // after each delete.
  for (nl_object* object = nl_cache_get_first(neighbours.get()); object != nullptr;
       object = nl_cache_get_next(object)) {
    auto* neighbour = reinterpret_cast<rtnl_neigh*>(object);
    // The dump is not limited to one interface, so each entry's own family, index and state
    // decide.
    if (rtnl_neigh_get_family(neighbour) != AF_INET ||
        !std::cmp_equal(rtnl_neigh_get_ifindex(neighbour), ifIndex) ||
        SurvivesFlush(rtnl_neigh_get_state(neighbour))) {
      continue;
    }
    // An entry that vanished meanwhile fails to delete; the others still go.
    (void)rtnl_neigh_delete(socket.get(), neighbour, 0);
  }
}

void NetlinkArpTable::AddStaticEntry(std::uint32_t ifIndex, Ipv4Address address,
                                     const std::array<std::uint8_t, 6>& mac) {
  if (!FitsInterfaceIndex(ifIndex)) {
    return;
  }
  const NetlinkSocket socket = ConnectRouteSocket();
  const Neighbour neighbour(rtnl_neigh_alloc());
  const std::uint32_t networkOrder = address.NetworkOrder();
  const NetlinkAddress destination(nl_addr_build(AF_INET, &networkOrder, sizeof networkOrder));
  const NetlinkAddress linkLayer(nl_addr_build(AF_LLC, mac.data(), mac.size()));
  if (!socket || !neighbour || !destination || !linkLayer) {
    return;
  }
  rtnl_neigh_set_ifindex(neighbour.get(), static_cast<int>(ifIndex));
  if (rtnl_neigh_set_dst(neighbour.get(), destination.get()) < 0) {
    return;
  }
  rtnl_neigh_set_lladdr(neighbour.get(), linkLayer.get());
  rtnl_neigh_set_state(neighbour.get(), NUD_PERMANENT);
  (void)rtnl_neigh_add(socket.get(), neighbour.get(), NLM_F_CREATE | NLM_F_REPLACE);
}

void NetlinkArpTable::RemoveEntry(std::uint32_t ifIndex, Ipv4Address address) {
  if (!FitsInterfaceIndex(ifIndex)) {
    return;
  }
  const NetlinkSocket socket = ConnectRouteSocket();
  const Neighbour neighbour(rtnl_neigh_alloc());
  const std::uint32_t networkOrder = address.NetworkOrder();
  const NetlinkAddress destination(nl_addr_build(AF_INET, &networkOrder, sizeof networkOrder));
  if (!socket || !neighbour || !destination) {
    return;
  }
  rtnl_neigh_set_ifindex(neighbour.get(), static_cast<int>(ifIndex));
  if (rtnl_neigh_set_dst(neighbour.get(), destination.get()) < 0) {
    return;
  }
  // An entry already gone fails to delete, which is what was wanted.
  (void)rtnl_neigh_delete(socket.get(), neighbour.get(), 0);
}

}  // namespace netlaro::platform::posix
