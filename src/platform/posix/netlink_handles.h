#pragma once

#include <netlink/addr.h>
#include <netlink/cache.h>
#include <netlink/route/link.h>
#include <netlink/route/neighbour.h>
#include <netlink/socket.h>

#include <memory>

namespace netlaro::platform::posix {

// Owners of the libnl objects this backend uses; each releases its object
// the way libnl asks for.
struct NetlinkSocketDeleter {
  void operator()(nl_sock* socket) const noexcept { nl_socket_free(socket); }
};
struct NetlinkCacheDeleter {
  void operator()(nl_cache* cache) const noexcept { nl_cache_free(cache); }
};
struct NetlinkAddressDeleter {
  void operator()(nl_addr* address) const noexcept { nl_addr_put(address); }
};
struct NeighbourDeleter {
  void operator()(rtnl_neigh* neighbour) const noexcept { rtnl_neigh_put(neighbour); }
};
struct LinkDeleter {
  void operator()(rtnl_link* link) const noexcept { rtnl_link_put(link); }
};

using NetlinkSocket = std::unique_ptr<nl_sock, NetlinkSocketDeleter>;
using NetlinkCache = std::unique_ptr<nl_cache, NetlinkCacheDeleter>;
using NetlinkAddress = std::unique_ptr<nl_addr, NetlinkAddressDeleter>;
using Neighbour = std::unique_ptr<rtnl_neigh, NeighbourDeleter>;
using Link = std::unique_ptr<rtnl_link, LinkDeleter>;

// A routing netlink socket of the calling thread's network namespace, or null
// when none can be opened.
[[nodiscard]] NetlinkSocket ConnectRouteSocket();

}  // namespace netlaro::platform::posix
