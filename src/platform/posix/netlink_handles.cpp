/*
 * Opens a routing netlink connection; a socket that fails to connect is freed on return.
 */
#include "platform/posix/netlink_handles.h"

#include <netlink/netlink.h>

namespace netlaro::platform::posix {

NetlinkSocket ConnectRouteSocket() {
  NetlinkSocket socket(nl_socket_alloc());
  if (!socket || nl_connect(socket.get(), NETLINK_ROUTE) < 0) {
    return nullptr;
  }
  return socket;
}

}  // namespace netlaro::platform::posix
