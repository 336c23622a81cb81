#pragma once

#include <string>
#include <vector>

#include "link_choice.h"

namespace netlaro::devsim {

// Every interface of the network namespace, with its first IPv4 address if
// it has one. Answers false with `error` when the system cannot list them.
[[nodiscard]] bool ListPresentInterfaces(std::vector<PresentInterface>& interfaces,
                                         std::string& error);

}  // namespace netlaro::devsim
