/*
 * Maps kernel flag bits to the address table's own bits; one row can be both disconnected and
 * transient, and zero means neither.
 */
#include "platform/posix/address_row_type.h"

#include <linux/if.h>
#include <linux/if_addr.h>

#include "platform/address_table.h"

namespace netlaro::platform::posix {

std::uint16_t AddressRowType(unsigned int addressFlags, unsigned int linkFlags) noexcept {
  std::uint16_t type = 0;
  const unsigned int connected = IFF_UP | IFF_LOWER_UP;
  // Both bits must be set, so an interface that is up without carrier fails.
  if ((linkFlags & connected) != connected) {
    type |= kAddressDisconnected;
  }
  if ((addressFlags & (IFA_F_TENTATIVE | IFA_F_DEPRECATED)) != 0) {
    type |= kAddressTransient;
  }
  return type;
}

}  // namespace netlaro::platform::posix
