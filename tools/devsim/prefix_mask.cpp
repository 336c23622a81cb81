#include "prefix_mask.h"

namespace netlaro::devsim {

std::uint32_t PrefixMask(unsigned prefixLength) {
  if (prefixLength == 0) {
    return 0;
  }
  if (prefixLength >= 32) {
    return 0xFFFFFFFFu;
  }
  return ~((std::uint32_t{1} << (32 - prefixLength)) - 1);
}

}  // namespace netlaro::devsim
